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
// material goes from off to on, so a run of FaceSets keeps the first one's. Going off gives the material back its
// colours.
void SetColorMaterial(WndProp* wp, bool on, bool emission = false);

// For the records other than FaceSets, whose colours drive just the target that they name, whatever came before.
// The state of before comes back at the end of the scope, so the next record finds what it would have without them.
class ColourMaterialScope {
public:
    ColourMaterialScope(WndProp* wp, bool on, bool emission);
    ~ColourMaterialScope();
    ColourMaterialScope(const ColourMaterialScope&) = delete;
    ColourMaterialScope& operator=(const ColourMaterialScope&) = delete;

private:
    WndProp* const wp_;
    const bool wasOn_;
    const unsigned wasMode_;
};

// Switching on also binds the texture that the scene chose last, with the current texture matrix.
void SetTexturing(WndProp* wp, bool on);

// Blending reads the picture at every fragment, so lit geometry has it only where its alpha can be below 1: a material
// or colours that say so, or a texture. Called once colour material and texturing are set for the record.
void BlendAsNeeded(const WndProp* wp);

// For what may bring alpha of its own, such as colours drawn unlit.
void BlendAsChosen(const WndProp* wp);

// For shapes that have neither colours nor texture coordinates.
inline void UsePlainMaterial(WndProp* wp) {
    SetColorMaterial(wp, false);
    SetTexturing(wp, false);
    BlendAsNeeded(wp);
}

}  // namespace korvala
