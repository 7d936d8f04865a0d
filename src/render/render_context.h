// The OpenGL objects that outlive a paint: made when a window's context is made, and released with it. The embedded
// window's context holds them; the full-screen window's shares them.
#pragma once

#include "instance/instance.h"

namespace korvala {

// Makes the quadric lists and, for a new texture list, the lookup textures. The context must be current.
void SetUpRenderContext(WndProp* wp);

// Deletes a window's GL context, and with the embedded window's also everything that lives in it.
void DestroyRenderContext(WndProp* wp);

}  // namespace korvala
