// Asking the driver what it has beyond OpenGL 1.1. A context must be current.
#pragma once

#include <windows.h>

#include <string>

namespace korvala {

// False, with the pointer null, when the driver lacks the entry point.
template <typename Function>
bool ResolveGLProc(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(reinterpret_cast<void*>(wglGetProcAddress(name)));
    return function != nullptr;
}

inline std::string WglExtensions(HDC dc) {
    const char*(WINAPI * arb)(HDC) = nullptr;
    const char*(WINAPI * ext)() = nullptr;
    const char* names = nullptr;
    if (ResolveGLProc(arb, "wglGetExtensionsStringARB")) {
        names = arb(dc);
    } else if (ResolveGLProc(ext, "wglGetExtensionsStringEXT")) {
        names = ext();
    }
    return names ? names : "None";
}

}  // namespace korvala
