// The OpenGL state that records share. The context remembers what OpenGL was last told, so that a run of records with
// the same needs makes no calls.
#pragma once

#include "instance/instance.h"

namespace korvala {

// The state at the start of a view: the default material, no colour material, no texture, no billboard.
void ResetDrawState(WndProp* wp);

// Tells OpenGL, for both faces. The current colour becomes the emission.
void ApplyMaterial(const Material& material);

// Lets packed colours drive the ambient and diffuse colours, or the emission. The target is chosen only when colour
// material goes from off to on.
void SetColorMaterial(WndProp* wp, bool on, bool emission = false);

// Switching on also binds the texture that the scene chose last, with the current texture matrix.
void SetTexturing(WndProp* wp, bool on);

// For shapes that have neither colours nor texture coordinates.
inline void UsePlainMaterial(WndProp* wp) {
    SetColorMaterial(wp, false);
    SetTexturing(wp, false);
}

}  // namespace korvala
