// Hyperlinks: finding the anchor under the pointer with OpenGL's selection mode, and following it.
#pragma once

#include "instance/instance.h"

namespace korvala {

// The point is in window pixels, y counted from the top.
void PickAnchor(WndProp* wp, int x, int y);

}  // namespace korvala
