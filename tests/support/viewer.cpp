#include "support/viewer.h"

namespace korvala::test {

HWND ViewerProcess::window() const {
    HWND window = nullptr;
    do {
        window = FindWindowExA(nullptr, window, "Korvala Viewer", nullptr);
    } while (window && GetWindowThreadProcessId(window, nullptr) != process_.dwThreadId);
    return window;
}

// Apart from the status bar, each window has one child, down to the plug-in's.
HWND ViewerProcess::view() const {
    HWND view = window();
    while (const HWND first = GetWindow(view, GW_CHILD)) view = GetWindow(first, GW_HWNDLAST);
    return view;
}

}  // namespace korvala::test
