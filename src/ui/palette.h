// The palette that OpenGL needs on a display of 256 colours.
#pragma once

#include <windows.h>

#include "instance/wnd_prop.h"

namespace korvala {

// Null when the DC's pixel format needs none.
HPALETTE SetupPalette(HDC dc);

// Returns the number of entries realised.
LRESULT OnQueryNewPalette(const WndProp* wp);
void OnPaletteChanged(const WndProp* wp, HWND changedBy);

}  // namespace korvala
