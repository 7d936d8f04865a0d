// The window procedure of both the embedded and the full-screen window.
#pragma once

#include <windows.h>

namespace korvala {

// The creation parameter is the window's WndProp.
LRESULT CALLBACK InlineWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends the window a WM_PAINT, without erasing it first.
void RepaintNow(HWND window);

}  // namespace korvala
