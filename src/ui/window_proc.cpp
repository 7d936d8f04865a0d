/*
 * Dispatches the messages of the embedded and the full-screen window. WM_CREATE stores the WndProp
 * in the window's user data, where later messages find it; while none is stored, they go to
 * DefWindowProcA. InlineWndProc handles lifetime, size, painting, timers, commands and palettes
 * itself, and leaves the rest to OnInput, whose result says whether the system must still see the
 * message.
 */
#include "ui/window_proc.h"

#include <windowsx.h>

#include "instance/instance.h"
#include "instance/window_services.h"
#include "platform/message_box.h"
#include "render/frame.h"
#include "ui/command_bus.h"
#include "ui/context_menu.h"
#include "ui/keyboard.h"
#include "ui/palette.h"
#include "ui/pointer.h"
#include "ui/space_mouse.h"
#include "ui/user_steps.h"
#include "ui/window_context.h"

namespace korvala {
namespace {

LRESULT OnCreate(HWND window, const CREATESTRUCTA& creation) {
    auto* wp = static_cast<WndProp*>(creation.lpCreateParams);
    if (!wp || !wp->This) {
        ErrorBox(wp ? "Create Inline:\nThis undefined" : "Create Inline:\npWndProp undefined");
        // Zero lets the window come into being all the same, but with no user data it gets only
        // default handling.
        return 0;
    }
    const InstanceHold hold(wp->This);
    // Stored before the context is made, because SetFocus and message boxes in there send messages
    // back to InlineWndProc.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(wp));
    return CreateWindowContext(wp, window) ? 0 : -1;
}

void OnDestroy(WndProp* wp) {
    // Must come first, as DestroyWindowContext sets wp->hwnd to null.
    SetWindowLongPtrA(wp->hwnd, GWLP_USERDATA, 0);
    DestroyWindowContext(wp);
}

void OnSize(WndProp* wp, LPARAM size) {
    // The low word is the width and the high word the height: 0x01E00280 gives 640 by 480.
    wp->width = LOWORD(size);
    wp->height = HIWORD(size);
    RepaintNow(wp->hwnd);
}

void OnShow(WndProp* wp, bool shown) {
    wp->shown = shown;
    SetFocus(wp->hwnd);
}

void OnPaint(WndProp* wp) {
    RequestRedraw(wp);
    // There is no BeginPaint here, so without this Windows would keep sending WM_PAINT.
    ValidateRect(wp->hwnd, nullptr);
}

// Timers fire once, as the command of the same id.
void OnTimer(WndProp* wp, WORD id) {
    // A Windows timer repeats until it is killed. Killing it before the command runs lets the
    // command start the same timer again.
    KillTimer(wp->hwnd, id);
    RunCommand(wp, Command{id}, 0);
}

// False for a message that is not input, or that the system must see too.
bool OnInput(WndProp* wp, const MSG& message) {
    PluginInstance* inst = wp->This;
    // These macros keep the sign, so a drag beyond the left or top edge gives negative positions.
    // For WM_CONTEXTMENU they are screen coordinates.
    const int x = GET_X_LPARAM(message.lParam), y = GET_Y_LPARAM(message.lParam);
    const auto key = static_cast<unsigned>(message.wParam);
    switch (message.message) {
        case WM_CONTEXTMENU: return ContextMenuAt(inst, message.hwnd, x, y);
        case WM_LBUTTONDOWN: OnButtonDown(wp, x, y); return true;
        case WM_LBUTTONUP: OnButtonUp(wp); return true;
        case WM_LBUTTONDBLCLK: PickStep(wp, x, y); return true;
        case WM_MOUSEMOVE:
            if (message.wParam & MK_LBUTTON) OnDrag(wp, x, y);
            return true;
        case WM_MOUSEWHEEL: OnWheel(wp, GET_WHEEL_DELTA_WPARAM(message.wParam)); return true;
        case WM_SETCURSOR: SetNavigationCursor(inst); return true;
        case WM_KEYDOWN: OnKeyDown(inst, key); return false;
        case WM_KEYUP: OnKeyUp(inst, key); return false;
        // Taking the system keys keeps DefWindowProcA from turning them into menu or close
        // commands, as it does with Alt+F4.
        case WM_SYSKEYDOWN: OnSystemKey(inst, key, true); return true;
        case WM_SYSKEYUP: OnSystemKey(inst, key, false); return true;
        case WM_KILLFOCUS: ForgetModifierKeys(inst); return false;
        default: return OnSpaceMouseMessage(wp, message);
    }
}

}  // namespace

LRESULT CALLBACK InlineWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) return OnCreate(window, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
    auto* wp = reinterpret_cast<WndProp*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!wp) return DefWindowProcA(window, message, wParam, lParam);

    const InstanceHold hold(wp->This);
    switch (message) {
        case WM_DESTROY: OnDestroy(wp); return 0;
        case WM_SIZE: OnSize(wp, lParam); return 0;
        case WM_SHOWWINDOW: OnShow(wp, wParam); return 0;
        case WM_PAINT: OnPaint(wp); return 0;
        case WM_ERASEBKGND: return 0;
        case WM_CLOSE:
            // A window manager closes the full-screen window as it would any other; its dialogs stay.
            if (wp != &wp->This->fullScreenWndProp) break;
            LeaveFullScreen(wp->This);
            return 0;
        case WM_TIMER: OnTimer(wp, LOWORD(wParam)); return 0;
        case WM_COMMAND: RunCommand(wp, Command{LOWORD(wParam)}, static_cast<int>(lParam)); return 0;
        case WM_QUERYNEWPALETTE: return OnQueryNewPalette(wp);
        case WM_PALETTECHANGED: OnPaletteChanged(wp, reinterpret_cast<HWND>(wParam)); return 0;
        default: break;
    }
    const bool handled = OnInput(wp, {.hwnd = window, .message = message, .wParam = wParam, .lParam = lParam});
    return handled ? 0 : DefWindowProcA(window, message, wParam, lParam);
}

void RepaintNow(HWND window) {
    if (!window) return;
    // UpdateWindow sends WM_PAINT at once, past the queue, but only when part of the window is
    // invalid.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

}  // namespace korvala
