/*
 * Looks for a pixel format, with multisampling where the driver offers it. The extension functions
 * can be resolved only while an OpenGL context is current, and a window's pixel format can be set
 * only once, so all this happens on a hidden window of its own. MultisampleExtSupported builds the
 * request, Probe sets up window and context, and ChooseMultisampleFormat may replace the plain
 * format with a better one.
 */
#include "ui/pixel_format.h"

#include <windows.h>

#include <vector>

#include "instance/scope_exit.h"
#include "instance/text.h"
#include "platform/gl.h"
#include "platform/gl_context.h"
#include "platform/message_box.h"
#include "ui/wgl.h"

namespace korvala {
namespace {

constexpr char kProbeClassName[] = "KORVALA_DUMMY_CLASS";

// The EXT and the ARB chooser number their attributes alike.
enum Attribute {
    WGL_DRAW_TO_WINDOW = 0x2001,
    WGL_ACCELERATION = 0x2003,
    WGL_SUPPORT_OPENGL = 0x2010,
    WGL_DOUBLE_BUFFER = 0x2011,
    WGL_STEREO = 0x2012,
    WGL_PIXEL_TYPE = 0x2013,
    WGL_COLOR_BITS = 0x2014,
    WGL_ALPHA_BITS = 0x201B,
    WGL_DEPTH_BITS = 0x2022,
    WGL_STENCIL_BITS = 0x2023,
    WGL_SAMPLE_BUFFERS = 0x2041,
    WGL_SAMPLES = 0x2042,
};
constexpr int WGL_FULL_ACCELERATION = 0x2027;
constexpr int WGL_TYPE_RGBA = 0x202B;

// Two ints in a row, so that a vector of these can be read as the flat list of attribute and value
// that the chooser expects.
struct Wish {
    int attribute, value;
};

using Chooser = BOOL(WINAPI*)(HDC, const int* integers, const float* reals, UINT room, int* formats, UINT* count);

// 0 when no format fits.
int Choose(Chooser chooser, HDC dc, std::vector<Wish> wishes) {
    constexpr float kNoReals[] = {0, 0};
    constexpr int kMaxFormats = 10;
    int formats[kMaxFormats]{};
    UINT count = 0;
    // The pair of zeros ends the list; without it the chooser would read past the vector.
    wishes.push_back({0, 0});
    // Success of the call is not enough, since it may report no match at all. Of several matches
    // the first is taken.
    return chooser(dc, &wishes[0].attribute, kNoReals, std::size(formats), formats, &count) && count ? formats[0] : 0;
}

int ChooseMultisampleFormatEXT(Chooser chooser, HDC dc, const PIXELFORMATDESCRIPTOR& request, int samples) {
    std::vector<Wish> wishes{
        {WGL_SAMPLE_BUFFERS, 1}, {WGL_SAMPLES, samples}, {WGL_DRAW_TO_WINDOW, 1}, {WGL_SUPPORT_OPENGL, 1}};
    // Double buffering and stereo are wishes only when the request has them; otherwise the format
    // is free in that respect.
    if (request.dwFlags & PFD_DOUBLEBUFFER) wishes.push_back({WGL_DOUBLE_BUFFER, 1});
    if (request.dwFlags & PFD_STEREO) wishes.push_back({WGL_STEREO, 1});
    wishes.push_back({WGL_PIXEL_TYPE, WGL_TYPE_RGBA});
    wishes.push_back({WGL_COLOR_BITS, request.cColorBits});
    wishes.push_back({WGL_DEPTH_BITS, request.cDepthBits});
    return Choose(chooser, dc, std::move(wishes));
}

// Asks for the one multisample format that every such driver has, whatever was requested.
int ChooseMultisampleFormatARB(Chooser chooser, HDC dc) {
    return Choose(chooser, dc,
                  {{WGL_DRAW_TO_WINDOW, 1},
                   {WGL_ACCELERATION, WGL_FULL_ACCELERATION},
                   {WGL_COLOR_BITS, 24},
                   {WGL_ALPHA_BITS, 8},
                   {WGL_DEPTH_BITS, 24},
                   {WGL_STENCIL_BITS, 8},
                   {WGL_DOUBLE_BUFFER, 1},
                   {WGL_SAMPLE_BUFFERS, 1},
                   {WGL_SAMPLES, 4}});
}

// With the probe's context current. Leaves the plain format where nothing better is found.
void ChooseMultisampleFormat(FormatChoice& choice, HDC dc, const PIXELFORMATDESCRIPTOR& request, int samples) {
    const std::string_view extensions = GLString(GL_EXTENSIONS);
    const bool ext = Contains(extensions, "GL_EXT_multisample") || Contains(extensions, "GL_SGIS_multisample");
    // The WGL extensions are consulted only if neither GL name is present, so the EXT chooser wins
    // where both exist.
    if (!ext && !Contains(WglExtensions(dc), "WGL_ARB_multisample")) return;

    Chooser chooser = nullptr;
    // Needs the chooser and the attribute query alike. The flag is set even when samples is 0, so
    // a caller can learn of the support while keeping the plain format.
    choice.multisample = ResolveGLProc(chooser, ext ? "wglChoosePixelFormatEXT" : "wglChoosePixelFormatARB") &&
                         wglGetProcAddress(ext ? "wglGetPixelFormatAttribivEXT" : "wglGetPixelFormatAttribivARB");
    if (!choice.multisample || samples == 0) return;
    // samples reaches the EXT chooser alone; for ARB, any nonzero number leads to the same fixed
    // request.
    const int format =
        ext ? ChooseMultisampleFormatEXT(chooser, dc, request, samples) : ChooseMultisampleFormatARB(chooser, dc);
    if (format != 0) choice.format = format;
}

// Returns what failed, or null.
const char* Probe(FormatChoice& choice, const PIXELFORMATDESCRIPTOR& request, int samples) {
    const HINSTANCE host = GetModuleHandleA(nullptr);
    const WNDCLASSA probeClass{.lpfnWndProc = DefWindowProcA, .hInstance = host, .lpszClassName = kProbeClassName};
    RegisterClassA(&probeClass);
    // The guards run in reverse order of declaration on every return: context, DC, window, then
    // class. A window class cannot be unregistered while a window of it exists.
    const ScopeExit unregister([=] { UnregisterClassA(kProbeClassName, host); });

    const HWND window =
        CreateWindowExA(0, kProbeClassName, "Hidden Window", WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, host, nullptr);
    if (!window) return "CreateWindow failed";
    const ScopeExit destroy([=] { DestroyWindow(window); });

    const HDC dc = GetDC(window);
    if (!dc) return "Could not get Display DC";
    const ScopeExit release([=] { ReleaseDC(window, dc); });

    // Stored at once, so the plain format remains in choice if a later step fails or no
    // multisample format fits.
    choice.format = ChoosePixelFormat(dc, &request);
    if (!SetPixelFormat(dc, choice.format, &request)) return "SetPixelFormat failed";

    const HGLRC context = wglCreateContext(dc);
    if (!context) return "Could not create OpenGL RC";
    const ScopeExit deleteContext([=] { DeleteContext(context); });

    const CurrentContext current(dc, context);
    if (!current || !glGetString(GL_EXTENSIONS)) return "Could not obtain OpenGL Entension List";
    ChooseMultisampleFormat(choice, dc, request, samples);
    return nullptr;
}

}  // namespace

FormatChoice MultisampleExtSupported(bool doubleBuffer, bool stereo, int samples) {
    PIXELFORMATDESCRIPTOR request{.nSize = sizeof request,
                                  .nVersion = 1,
                                  .dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL,
                                  .iPixelType = PFD_TYPE_RGBA,
                                  .cColorBits = 24,
                                  .cDepthBits = 32};
    if (doubleBuffer) request.dwFlags |= PFD_DOUBLEBUFFER;
    if (stereo) request.dwFlags |= PFD_STEREO;

    FormatChoice choice;
    // A failure is shown to the user but does not stop the return: choice comes back as far as
    // Probe had filled it.
    if (const char* failure = Probe(choice, request, samples)) {
        ErrorBox(Format("MultisampleExtSupported:\n%s", failure));
    }
    return choice;
}

}  // namespace korvala
