// The menu of the right mouse button.
#pragma once

#include <windows.h>

#include "instance/instance.h"

namespace korvala {

// Shows the menu at a screen point and returns when it has closed, by when the instance may have been destroyed. The
// chosen command is posted to the window. False, with no menu, for a point outside the window's client area.
bool ContextMenuAt(PluginInstance* inst, HWND window, int x, int y);

}  // namespace korvala
