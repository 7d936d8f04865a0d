// The life of a window's OpenGL context, from WM_CREATE to WM_DESTROY.
#pragma once

#include "instance/instance.h"

namespace korvala {

// Makes the window the one in use. False, after a message box and with all undone, when the window must not be created.
bool CreateWindowContext(WndProp* wp, WindowHandle window);

// The full-screen window hands the display back to the embedded one, which takes all other windows with it.
void DestroyWindowContext(WndProp* wp);

}  // namespace korvala
