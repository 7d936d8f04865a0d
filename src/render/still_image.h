// The picture of an instance whose document is an image.
#pragma once

#include "instance/instance.h"

namespace korvala {

// Centred in the window, then panned and zoomed by the scene object's translation and scale.
void DrawStillImage(const WndProp* wp);

}  // namespace korvala
