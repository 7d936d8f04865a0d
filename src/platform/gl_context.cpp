/*
 * Binds a GL context to a scope and wraps a few window system calls.
 */
#include "platform/gl_context.h"

#include <windows.h>

namespace korvala {

CurrentContext::CurrentContext(HDC dc, HGLRC context) : current_(dc && context && wglMakeCurrent(dc, context)) {}

CurrentContext::~CurrentContext() {
    // A failed bind has nothing to release.
    if (current_) wglMakeCurrent(nullptr, nullptr);
}

void SwapContextBuffers(HDC dc) {
    SwapBuffers(dc);
}

void DeleteContext(HGLRC context) {
    wglDeleteContext(context);
}

void ReadClientSize(HWND window, int& width, int& height) {
    RECT client;
    if (!window || !GetClientRect(window, &client)) return;
    // A client rectangle starts at 0, 0, so right and bottom are the size.
    width = client.right;
    height = client.bottom;
}

}  // namespace korvala
