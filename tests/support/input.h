// The messages that mouse and keyboard send to a window. Points are in its client area.
#pragma once

#include <windows.h>

namespace korvala::test {

inline void PressButton(HWND window, POINT at) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
}

inline void DragTo(HWND window, POINT to) {
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
}

inline void ReleaseButton(HWND window, POINT at) {
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

inline void Drag(HWND window, POINT from, POINT to) {
    PressButton(window, from);
    DragTo(window, to);
    ReleaseButton(window, to);
}

// Positive away from the user.
inline void TurnWheel(HWND window, int notches) {
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA), 0);
}

inline void HoldKey(HWND window, int key) {
    SendMessageA(window, key == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 0);
}

inline void ReleaseKey(HWND window, int key) {
    SendMessageA(window, key == VK_MENU ? WM_SYSKEYUP : WM_KEYUP, key, 0);
}

inline void TypeKey(HWND window, int key) {
    HoldKey(window, key);
    ReleaseKey(window, key);
}

}  // namespace korvala::test
