/*
 * Hooks the browser's window, makes a child window in it at its first paint, and takes the windows
 * down again. SetInstanceWindow installs BrowserWindowProc, which finds the instance by a window
 * property, creates the embedded window on WM_PAINT and resizes it on WM_SIZE. The hook and the
 * property have to come off before the browser's window is given up. Commands go to the window in
 * use, and a timer's id is the value of its command.
 */
#include "ui/window.h"

#include <windows.h>

#include <utility>

#include "command/mpeg_encoder.h"
#include "instance/handover.h"
#include "instance/settings.h"
#include "instance/window_services.h"
#include "platform/message_box.h"
#include "remote/connections.h"
#include "ui/artwork.h"
#include "ui/dialogs/dialogs.h"
#include "ui/magellan.h"
#include "ui/window_proc.h"

namespace korvala {
namespace {

constexpr char kInstanceProperty[] = "instance->pdata";

UINT_PTR TimerId(Command command) {
    return static_cast<UINT_PTR>(command);
}

// A timer may have been armed on either window.
void KillTimers(PluginInstance* inst, Command command) {
    for (const HWND window : {inst->mainWndProp.hwnd, inst->fullScreenWndProp.hwnd}) {
        if (window) KillTimer(window, TimerId(command));
    }
}

void FitChildWindow(PluginInstance* inst, int64_t width, int64_t height) {
    if (inst->mainWndProp.hwnd) MoveWindow(inst->mainWndProp.hwnd, 0, 0, WindowSize(width), WindowSize(height), TRUE);
}

void CreatePluginWindow(PluginInstance* inst) {
    WndProp* wp = &inst->mainWndProp;
    if (!inst->inlineWindowCreated) {
        inst->inlineWindowCreated = true;  // also after a failure: there is no second attempt
        const bool created = CreateInlineWindow(wp);
        // Creating a window sends it messages before the call returns, and the instance may be
        // destroyed while they are handled. This has to be asked before anything else is done with
        // it.
        if (IsDestroyed(inst)) return;
        // A window whose GL context could not be had has said why.
        if (!created && !wp->refused) ErrorBox("CreateWindowEx failed", {.caption = kInlineClassName});
        if (!created) return;
        wp->stereo = wp->quadBuffer && settings.stereoEmbed;
        inst->spaceMouseDriver = FindMagellanDriver() != nullptr;
        if (settings.useSpaceMouse && inst->spaceMouseDriver && !inst->spaceMouse) {
            PostCommand(inst, Command::SpaceMouse);
        }
        // The exchange uses the request up, so a window that is made anew later does not open the
        // server again.
        if (std::exchange(inst->remoteState.startServer, false)) {
            PostToWindowThread(inst, [inst] { Remote_OpenServerSocket(inst); });
        }
        // Has to wait for the window, since PostCommand drops a command when there is none.
        PostStartUpCommands(inst);
    }
    RepaintNow(wp->hwnd);
}

LRESULT CALLBACK BrowserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* inst = static_cast<PluginInstance*>(GetPropA(window, kInstanceProperty));
    if (!inst) return 0;
    const InstanceHold hold(inst);
    switch (message) {
        case WM_SIZE: FitChildWindow(inst, LOWORD(lParam), HIWORD(lParam)); return 0;
        case WM_PAINT:
            // First, or a message box during the creation would be sent this paint again and again.
            ValidateRect(window, nullptr);
            CreatePluginWindow(inst);
            return 0;
        case WM_ERASEBKGND: return 0;
        default: break;
    }
    const auto previous = reinterpret_cast<WNDPROC>(inst->browserWindowProc);
    // The value that SetWindowLongPtr returned may be a handle and not an address, so it must go
    // through CallWindowProc and can't be called directly.
    return previous ? CallWindowProcA(previous, window, message, wParam, lParam) : 0;
}

void ReleaseBrowserWindow(PluginInstance* inst) {
    if (!inst->browserWindow) return;
    // The old procedure goes back before the property is removed. The other way round, a message
    // in between would reach BrowserWindowProc with no instance to be found.
    if (inst->browserWindowProc) SetWindowLongPtrA(inst->browserWindow, GWLP_WNDPROC, inst->browserWindowProc);
    RemovePropA(inst->browserWindow, kInstanceProperty);
    inst->browserWindow = nullptr;
    inst->browserWindowProc = 0;
}

void TakeBrowserWindow(PluginInstance* inst, NPWindow& window) {
    WndProp& wp = inst->mainWndProp;
    // One side of 0 is enough to count as no size. If 0 by 300 is given and 640 by 480 is held,
    // the window stays 640 by 480, and that is written back to the browser's record.
    const bool sizeGiven = window.width != 0 && window.height != 0;
    wp.width = WindowSize(sizeGiven ? window.width : wp.width);
    wp.height = WindowSize(sizeGiven ? window.height : wp.height);
    if (!sizeGiven) {
        window.width = wp.width;
        window.height = wp.height;
    }

    inst->browserWindow = static_cast<HWND>(window.window);
    // Set before the procedure is replaced, since messages can reach BrowserWindowProc from that
    // moment on and it knows the instance only by this property.
    SetPropA(inst->browserWindow, kInstanceProperty, inst);
    inst->browserWindowProc =
        SetWindowLongPtrA(inst->browserWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BrowserWindowProc));

    // Our window follows to the new one, or is made anew if it went with the old.
    inst->inlineWindowCreated = wp.hwnd != nullptr;
    if (wp.hwnd) SetParent(wp.hwnd, inst->browserWindow);
    FitChildWindow(inst, wp.width, wp.height);
    // The paint this brings about is what makes the embedded window when there is none.
    RepaintNow(inst->browserWindow);
}

}  // namespace

void RegisterInlineClass() {
    const WNDCLASSEXA windowClass{.cbSize = sizeof windowClass,
                                  .style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                                  .lpfnWndProc = InlineWndProc,
                                  .hInstance = GetModuleHandleA(nullptr),
                                  .lpszClassName = kInlineClassName};
    if (!RegisterClassExA(&windowClass)) ErrorBox("RegisterClassEx failed", {.caption = kInlineClassName});
    LoadArtwork();
    settings.mpegAvailable = LoadBbMPEG();
}

void UnregisterInlineClass() {
    // Windows refuses to unregister a class that still has windows, so they have to be destroyed
    // before this.
    UnregisterClassA(kInlineClassName, GetModuleHandleA(nullptr));
    FreeArtwork();
    UnloadBbMPEG();
}

void SetInstanceWindow(PluginInstance* inst, NPWindow* window) {
    const HWND given = window ? static_cast<HWND>(window->window) : nullptr;
    // The same window given again only brings a new size, and the hook stays as it is.
    if (given && given == inst->browserWindow) {
        return FitChildWindow(inst, window->width, window->height);
    }
    // Before the new window is taken, as there is room for only one window and its old procedure.
    // Taking first would overwrite what is needed to unhook the old one.
    ReleaseBrowserWindow(inst);
    if (given) TakeBrowserWindow(inst, *window);
}

void PostStartUpCommands(PluginInstance* inst) {
    const bool streamed = IsStreamed(inst);
    if (streamed && inst->streamCount == 0) return;
    // Full screen wins over the streaming control: when both are asked for, only full screen is
    // posted.
    if (inst->startFullScreen) {
        PostCommand(inst, inst->mainWndProp.stereo ? Command::FullScreenStereo : Command::FullScreenMono);
    } else if (streamed && inst->startStreamingControl) {
        PostCommand(inst, Command::StreamingControl);
    }
    // Posted last, and posted messages are handled in order, so the full-screen or control command
    // comes before the stream starts.
    if (streamed) PostCommand(inst, Command::PlayStream);
}

bool CreateInlineWindow(WndProp* wp) {
    // Cleared for each attempt, so that an earlier refusal is not taken for the reason of a new
    // failure.
    wp->refused = false;
    // The embedded window is a child, clipped to the browser's window. The full-screen one is a
    // popup that the browser's window merely owns, so it can cover the screen.
    const DWORD kind = wp == &wp->This->mainWndProp ? WS_CHILD : WS_POPUP;
    return CreateWindowExA(0, kInlineClassName, kInlineClassName, kind | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                           0, 0, WindowSize(wp->width), WindowSize(wp->height), wp->This->browserWindow, nullptr,
                           GetModuleHandleA(nullptr), wp);
}

void DestroyInstanceWindows(PluginInstance* inst) {
    // The hook comes off first, so that what the destruction sends to the parent no longer reaches
    // BrowserWindowProc.
    ReleaseBrowserWindow(inst);
    if (inst->mainWndProp.hwnd) DestroyWindow(inst->mainWndProp.hwnd);
}

void LeaveFullScreen(PluginInstance* inst) {
    // The flags are cleared even when there is no full-screen window to destroy.
    inst->fullScreen = inst->stereoWindow = inst->singleEyeWindow = inst->splitView = false;
    if (!inst->fullScreenWndProp.hwnd) return;
    const HWND embedded = inst->mainWndProp.hwnd;
    // Before the window takes them along; and again after, since its going brings the page to the front.
    if (embedded) MoveDialogsTo(inst, embedded);
    DestroyWindow(inst->fullScreenWndProp.hwnd);
    if (embedded) MoveDialogsTo(inst, embedded);
}

void ActivateWindow(PluginInstance* inst) {
    if (inst->pWndProp->hwnd) SetActiveWindow(inst->pWndProp->hwnd);
}

void PostCommand(PluginInstance* inst, Command command, int parameter) {
    if (inst->pWndProp->hwnd) PostMessageA(inst->pWndProp->hwnd, WM_COMMAND, static_cast<WPARAM>(command), parameter);
}

// Returns only when the command has been handled, whereas PostCommand leaves it in the queue. Both
// drop it when there is no window.
void SendCommand(PluginInstance* inst, Command command, int parameter) {
    if (inst->pWndProp->hwnd) SendMessageA(inst->pWndProp->hwnd, WM_COMMAND, static_cast<WPARAM>(command), parameter);
}

void StartPaintTimer(WndProp* wp, uint32_t milliseconds) {
    // One paint timer serves the instance. While it is pending, a further call changes nothing,
    // even if it asks for a shorter wait.
    if (!wp->hwnd || wp->This->paintTimerPending) return;
    // SetTimer returns 0 when it fails, which leaves the flag false and lets the next call try
    // again.
    wp->This->paintTimerPending = SetTimer(wp->hwnd, TimerId(Command::Paint), milliseconds, nullptr);
}

void StopPaintTimer(PluginInstance* inst) {
    KillTimers(inst, Command::Paint);
    // Without this, StartPaintTimer would take the killed timer for a pending one and never arm
    // another.
    inst->paintTimerPending = false;
}

void StartSequenceTimer(PluginInstance* inst, uint32_t milliseconds) {
    // On the embedded window, where leaving full screen does not take the waiting frame with it.
    const HWND window = inst->mainWndProp.hwnd;
    // A timer with the same id on the same window is replaced, so a second call starts the wait
    // afresh.
    if (window) SetTimer(window, TimerId(Command::CommitSequenceFrame), milliseconds, nullptr);
}

void StopSequenceTimer(PluginInstance* inst) {
    KillTimers(inst, Command::CommitSequenceFrame);
}

}  // namespace korvala
