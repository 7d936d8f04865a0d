// The system's handles, for code that keeps them without including <windows.h>. They are the system's own types, so
// code that does include it needs no casts.
#pragma once

struct HWND__;
struct HDC__;
struct HGLRC__;
struct HPALETTE__;

namespace korvala {

using WindowHandle = HWND__*;
using DeviceContextHandle = HDC__*;
using GLContextHandle = HGLRC__*;
using PaletteHandle = HPALETTE__*;

}  // namespace korvala
