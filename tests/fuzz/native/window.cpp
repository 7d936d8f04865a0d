// The plug-in's window: an OpenGL context, and those commands of the bus that bring untrusted bytes into play.

#include "ui/window.h"

#include <EGL/egl.h>

#include <utility>
#include <vector>

#include "instance/settings.h"
#include "instance/window_services.h"
#include "native/native.h"
#include "platform/gl.h"
#include "render/cameras.h"
#include "render/frame.h"
#include "render/render_context.h"
#include "render/sequence.h"
#include "render/textures.h"
#include "stream/notifications.h"
#include "ui/space_mouse.h"

namespace korvala {
namespace {

// The instance is not kept: PumpWindow runs these on the one it is given, so the list must not
// outlast its page.
std::vector<std::pair<Command, int>> posted;

// Takes the function's type from the member it fills, so the cast cannot differ from the
// declaration.
template <typename Function>
void Resolve(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(eglGetProcAddress(name));
}

void ResolveExtensions() {
    Resolve(glProcs.glVertexPointerEXT, "glVertexPointerEXT");
    Resolve(glProcs.glNormalPointerEXT, "glNormalPointerEXT");
    Resolve(glProcs.glTexCoordPointerEXT, "glTexCoordPointerEXT");
    Resolve(glProcs.glDrawArraysEXT, "glDrawArraysEXT");
    Resolve(glProcs.glMultiTexCoord3fvARB, "glMultiTexCoord3fvARB");
    Resolve(glProcs.glActiveTextureARB, "glActiveTextureARB");
}

}  // namespace

void SetInstanceWindow(PluginInstance* inst, NPWindow*) {
    // Comes first because the rest needs a current context. From the second page on it returns at
    // once and the old context serves.
    native::OpenGLContext(native::kWindowSize, native::kWindowSize);
    ResolveExtensions();
    // Overwrites whatever was chosen before the window, so a target that wants other values sets
    // them once its page exists.
    settings.openglVertexArrayActive = settings.extVertexArrayActive = 1;
    settings.openglTextureObjectActive = settings.useOpenglTextureObject;
    settings.multitextureActive = true;

    // The handles are only ever compared with null.
    WndProp& wp = inst->mainWndProp;
    wp.hwnd = reinterpret_cast<WindowHandle>(&wp);
    wp.hdc = reinterpret_cast<DeviceContextHandle>(&wp);
    wp.hglrc = reinterpret_cast<GLContextHandle>(&wp);
    wp.width = wp.height = native::kWindowSize;
    wp.shown = true;
    SetUpRenderContext(&wp);
}

// The quadric lists stay for the next page: making them takes longer than most inputs do.
void DestroyInstanceWindows(PluginInstance* inst) {
    // The context outlives the page, so textures left in it would pile up from input to input.
    DeleteTextures(inst);
    // A command left here would run on the next page's instance.
    posted.clear();
}

// Runs the command at once, within the caller. Commands without a case are dropped silently.
void SendCommand(PluginInstance* inst, Command command, int parameter) {
    switch (command) {
        case Command::Paint:
            // Cleared before the drawing, so that a paint asked for while the frame is drawn is
            // kept for the next pump.
            inst->paintTimerPending = false;
            RenderFrame(inst->pWndProp);
            break;
        case Command::CommitSequenceFrame: CommitSequenceFrame(inst); break;
        case Command::NextSubCamera: ViewNextSubCam(inst); break;
        case Command::NextFrame: NextSequenceFrame(inst); break;
        case Command::FrameCountChanged: OnFrameCountChanged(inst, parameter); break;
        case Command::StreamEnded: OnStreamEnded(inst, parameter); break;
        case Command::FrameComplete:
            if (OnFrameComplete(inst, parameter)) SendCommand(inst, Command::Paint);
            break;
        default: break;
    }
}

void PostCommand(PluginInstance*, Command command, int parameter) {
    posted.emplace_back(command, parameter);
}

// The delay is ignored and the timer is just a flag, so several starts before a pump lead to one
// paint.
void StartPaintTimer(WndProp* wp, uint32_t) {
    wp->This->paintTimerPending = true;
}

void StopPaintTimer(PluginInstance* inst) {
    inst->paintTimerPending = false;
}

// Due at the next pump, whatever the delay. As StopSequenceTimer does nothing, a commit that is
// already posted still runs.
void StartSequenceTimer(PluginInstance* inst, uint32_t) {
    PostCommand(inst, Command::CommitSequenceFrame);
}

void StopSequenceTimer(PluginInstance*) {}
void PostStartUpCommands(PluginInstance*) {}
void CloseSpaceMouse(PluginInstance*) {}
void LeaveFullScreen(PluginInstance*) {}
void ActivateWindow(PluginInstance*) {}
void RefreshDialogs(PluginInstance*) {}
void AppendToLogPane(PluginInstance*, const std::string&) {}

void native::PumpWindow(PluginInstance* inst) {
    // The list is emptied before its commands run. One that posts again, as a playing sequence
    // does, waits for the next pump, and the loop never walks a vector that grows.
    for (const auto& [command, parameter] : std::exchange(posted, {})) SendCommand(inst, command, parameter);
    // Last, so that one paint shows what all the commands have changed. A paint among them has
    // cleared the flag already.
    if (inst->paintTimerPending) SendCommand(inst, Command::Paint);
}

}  // namespace korvala
