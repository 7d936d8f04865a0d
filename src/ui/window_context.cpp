/*
 * Sets up and tears down what a window needs to draw with OpenGL: device context, pixel format,
 * palette and render context. The order is fixed, since a pixel format must be set on the device
 * context before a render context can be made for it, and the driver answers questions only while
 * a context is current. The answers go into the instance and the shared settings. A step that must
 * refuse the window returns a text, which CreateWindowContext shows once everything is undone. The
 * embedded and the full-screen window share this path, and the full-screen one borrows the GL
 * objects of the other.
 */
#include "ui/window_context.h"

#include <windows.h>

#include "command/html_page.h"
#include "instance/settings.h"
#include "instance/text.h"
#include "instance/window_services.h"
#include "platform/gl.h"
#include "platform/gl_context.h"
#include "platform/message_box.h"
#include "render/frame.h"
#include "render/render_context.h"
#include "ui/dialogs/dialogs.h"
#include "ui/palette.h"
#include "ui/pixel_format.h"
#include "ui/space_mouse.h"
#include "ui/stereo_driver.h"
#include "ui/wgl.h"

namespace korvala {
namespace {

// Ties an extension's name to the instance flag that records it, so that one loop in
// DetectCapabilities can fill the flags.
struct Extension {
    std::string_view name;
    bool PluginInstance::*present;
};

constexpr Extension kExtensions[] = {
    {"GL_EXT_texture_object", &PluginInstance::extTextureObject},
    {"GL_EXT_vertex_array", &PluginInstance::extVertexArray},
    {"GL_EXT_multisample", &PluginInstance::extMultisample},
    {"GL_SGIS_multisample", &PluginInstance::sgisMultisample},
    {"GL_ARB_multitexture", &PluginInstance::arbMultitexture},
};

// Goes by address, so a copy of the full-screen WndProp would count as the embedded window.
bool IsFullScreenWindow(const WndProp* wp) {
    return wp == &wp->This->fullScreenWndProp;
}

// Reads the leading "major.minor" of the version text: "1.0" fails, "1.1" passes by its minor
// number and "2.0" by its major one. Without a minor number the answer is false.
bool AtLeastOpenGL11() {
    TextReader version(GLString(GL_VERSION));
    const int major = version.integer().value_or(0);
    const std::optional<int> minor = version.skip(".") ? version.integer() : std::nullopt;
    return minor && (major > 1 || *minor >= 1);
}

// An extension counts only when the entry points that we call are there too.
void ResolveExtensions(PluginInstance* inst) {
    // The &= evaluates its right side even when the flag is already false, while the && chain
    // stops at the first entry point that is not found.
    inst->extVertexArray &= ResolveGLProc(glProcs.glVertexPointerEXT, "glVertexPointerEXT") &&
                            ResolveGLProc(glProcs.glNormalPointerEXT, "glNormalPointerEXT") &&
                            ResolveGLProc(glProcs.glTexCoordPointerEXT, "glTexCoordPointerEXT") &&
                            ResolveGLProc(glProcs.glDrawArraysEXT, "glDrawArraysEXT");
    inst->extTextureObject &= ResolveGLProc(glProcs.glBindTextureEXT, "glBindTextureEXT") &&
                              ResolveGLProc(glProcs.glGenTexturesEXT, "glGenTexturesEXT") &&
                              ResolveGLProc(glProcs.glDeleteTexturesEXT, "glDeleteTexturesEXT");
    inst->arbMultitexture &= ResolveGLProc(glProcs.glMultiTexCoord3fvARB, "glMultiTexCoord3fvARB") &&
                             ResolveGLProc(glProcs.glActiveTextureARB, "glActiveTextureARB");
}

// Needs a current context. The flags are first set from the extension names and then narrowed by
// ResolveExtensions, so the settings must be worked out after both.
void DetectCapabilities(WndProp* wp) {
    PluginInstance* inst = wp->This;
    wp->quadBuffer = GLInteger(GL_STEREO);
    inst->openGL11 = AtLeastOpenGL11();
    inst->glExtensions = GLString(GL_EXTENSIONS);
    inst->wglExtensions = WglExtensions(wp->hdc);
    for (const Extension& extension : kExtensions) {
        inst->*extension.present = Contains(inst->glExtensions, extension.name);
    }
    inst->wglArbMultisample = Contains(inst->wglExtensions, "WGL_ARB_multisample");
    ResolveExtensions(inst);

    // A feature is active only when the driver has it and the user's switch allows it;
    // multitexture has no switch here. The settings do not belong to one instance, so the context
    // made last decides.
    settings.openglVertexArrayActive = inst->openGL11 && settings.useOpenglVertexArray;
    settings.openglTextureObjectActive = inst->openGL11 && settings.useOpenglTextureObject;
    settings.extVertexArrayActive = inst->extVertexArray && settings.useExtVertexArray;
    settings.extTextureObjectActive = inst->extTextureObject && settings.useExtTextureObject;
    settings.multitextureActive = inst->arbMultitexture;
}

// Reads wp->quadBuffer, so DetectCapabilities must have run. The driver's texts are escaped
// because the result is HTML. The depth is the sum of the three colours, as in 8 + 8 + 8 = 24, and
// the sample count is -1 without a multisample extension.
std::string PlatformText(const WndProp* wp) {
    const int red = GLInteger(GL_RED_BITS);
    const int green = GLInteger(GL_GREEN_BITS);
    const int blue = GLInteger(GL_BLUE_BITS);
    return Format(
        "Vender: %s,<br>\nRenderer: %s,<br>\nOpenGL Version: %s,<br>\n%s-buffered screen: %d bit/pixel "
        "(%d/%d/%d),<br>\n"
        "Z-Buffer: %d bit/pixel,<br>\nQuad-Buffer: %s,<br>\nMultisampling antialiasing: %d samples/pixel",
        EscapeHtml(GLString(GL_VENDOR)).c_str(), EscapeHtml(GLString(GL_RENDERER)).c_str(),
        EscapeHtml(GLString(GL_VERSION)).c_str(), GLInteger(GL_DOUBLEBUFFER) ? "Double" : "Single", red + green + blue,
        red, green, blue, GLInteger(GL_DEPTH_BITS), wp->quadBuffer ? "yes" : "no",
        HasMultisampleExtension(wp->This) ? GLInteger(GL_SAMPLES) : -1);
}

// This and the next return what to tell the user when the window cannot be had, else an empty text.
std::string SetWindowPixelFormat(WndProp* wp) {
    PluginInstance* inst = wp->This;
    const bool multisampling = inst->antiAliasing == kMultisampling;
    const FormatChoice choice = MultisampleExtSupported(inst->doubleBuffer, !settings.stereoOldStyle,
                                                        multisampling ? inst->antiAliasingSamples : 0);
    inst->multisampleFormat = choice.multisample;
    // Without a multisample format the window is still made, but the instance's setting falls back
    // so that it matches the format in use.
    if (multisampling && !choice.multisample) inst->antiAliasing = kNoAntiAliasing;
    if (choice.format == 0) return "MultisampleExtSupport failed.";

    PIXELFORMATDESCRIPTOR description;
    // Windows lets a window's pixel format be set only once, so there is no second try with
    // another format on the same window.
    if (!DescribePixelFormat(wp->hdc, choice.format, sizeof description, &description) ||
        !SetPixelFormat(wp->hdc, choice.format, &description)) {
        return Format("SetPixelFormat - Error %d", static_cast<int>(GetLastError()));
    }
    wp->palette = SetupPalette(wp->hdc);
    return "";
}

std::string CreateRenderContext(WndProp* wp) {
    PluginInstance* inst = wp->This;
    wp->hglrc = wglCreateContext(wp->hdc);
    // Lists are shared before the new context is first made current, because wglShareLists fails
    // once the second context has objects of its own.
    if (wp->hglrc && IsFullScreenWindow(wp)) wglShareLists(inst->mainWndProp.hglrc, wp->hglrc);
    const CurrentContext context(wp->hdc, wp->hglrc);
    // A missing context is no refusal: the empty text keeps the window, and CreateWindowContext
    // reports the null hglrc itself.
    if (!context) return "";

    DetectCapabilities(wp);
    inst->platformText = PlatformText(wp);
    glDrawBuffer(inst->doubleBuffer ? GL_BACK : GL_FRONT);
    if (!IsFullScreenWindow(wp)) SetUpRenderContext(wp);
    ShowBackground(wp);
    return inst->stereoWindow && !inst->singleEyeWindow ? EnableStereo(wp) : "";
}

void HandBackDisplay(PluginInstance* inst) {
    // Comes first because the later calls get only the instance, and must find the embedded window
    // as the one in use.
    inst->pWndProp = &inst->mainWndProp;
    LeaveFullScreen(inst);  // for the flags: the window may have been closed from outside
    RetargetSpaceMouse(inst);
    // The keys would otherwise go to the browser until the next click.
    if (inst->mainWndProp.hwnd) SetFocus(inst->mainWndProp.hwnd);
    RequestRedraw(inst);
}

}  // namespace

bool CreateWindowContext(WndProp* wp, HWND window) {
    wp->This->pWndProp = wp;
    wp->hwnd = window;
    wp->hdc = GetDC(window);

    std::string failure = SetWindowPixelFormat(wp);
    if (failure.empty()) failure = CreateRenderContext(wp);
    if (!failure.empty()) {
        // With the user data cleared, InlineWndProc passes on whatever messages still come, be it
        // from the message box or from the window's end, and the context is not destroyed twice.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindowContext(wp);
        ErrorBox(failure, {.icon = BoxIcon::Exclamation});
        wp->refused = true;
        return false;
    }
    SetFocus(window);
    if (!wp->hglrc) ErrorBox("Could not create OpenGL RC");  // the window stays, and paints nothing
    return true;
}

void DestroyWindowContext(WndProp* wp) {
    if (!IsFullScreenWindow(wp)) {
        LeaveFullScreen(wp->This);  // that window borrows this one's GL objects
        CloseDialogs(wp->This);
    }
    // Stereo is switched off while its context still exists, so this must stay ahead of
    // DestroyRenderContext.
    if (wp->driverStereo) {
        const CurrentContext context(wp->hdc, wp->hglrc);
        DisableStereo(wp);
    }
    DestroyRenderContext(wp);
    StopPaintTimer(wp->This);
    // Needs wp->hwnd, which is therefore cleared only further down. The palette goes after the
    // device context, since a GDI object should not be deleted while it is selected into one.
    if (wp->hdc) ReleaseDC(wp->hwnd, wp->hdc);
    if (wp->palette) DeleteObject(wp->palette);
    wp->hdc = nullptr;
    wp->palette = nullptr;
    wp->hwnd = nullptr;
    if (IsFullScreenWindow(wp)) HandBackDisplay(wp->This);
}

}  // namespace korvala
