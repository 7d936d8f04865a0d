/*
 * Keeps OpenGL's material, colour material, texture and blending state in step with the copy in
 * the context. ResetDrawState sets both sides without comparing, and has to run before the
 * functions that skip calls when the copy already matches. Materials, packed colours and textures
 * affect one another: a texture may put a white material in place of the scene's, and packed
 * colours overwrite parts of whichever is in force. Blending is decided last, from the result.
 */
#include "render/draw_state.h"

#include "instance/settings.h"
#include "platform/gl.h"
#include "render/textures.h"

namespace korvala {
namespace {

// Under it a texture shows its own colours, shaded.
constexpr Material kWhiteMaterial{.diffuse = {1, 1, 1, 1}, .shininess = 0};

void SetTextureSampling(int quality) {
    // A texture that is sampled from mipmaps which it lacks does not show at all.
    if (quality == kTextureMipMap && !settings.useMipMap) quality = kTextureLinear;
    constexpr GLint kMinFilters[] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
    // A quality outside the range leaves the texture's filters as they are, and cannot index past
    // kMinFilters.
    if (quality >= kTextureNearest && quality <= kTextureMipMap) {
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, quality == kTextureNearest ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kMinFilters[quality]);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void SetTextureEnvironment(int mode) {
    // Other modes, kTextureDiffuse among them, multiply the texture by the lit colour.
    const GLint function = mode == kTextureDecal ? GL_DECAL : mode == kTextureReplace ? GL_REPLACE : GL_MODULATE;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, function);
}

void LoadTextureMatrix(const Mat4& matrix) {
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(matrix.data());
    // Matrix calls act on the mode last chosen, so leaving GL_TEXTURE selected would send later
    // transforms to the texture matrix.
    glMatrixMode(GL_MODELVIEW);
}

void BindChosenTexture(WndProp* wp) {
    // Binding comes first, because filters and wrapping belong to the texture that is bound when
    // they are set.
    BindTexture(wp, wp->textureToBind);
    SetTextureSampling(wp->This->textureQuality);
    SetTextureEnvironment(wp->This->textureMode);
    LoadTextureMatrix(wp->textureMatrix);
}

// Without a specular colour the exponent shows nowhere, yet a driver may still raise every vertex's highlight to it.
// Colour material never drives the specular colour.
bool HasHighlight(const Material& material) {
    return material.specular[0] != 0 || material.specular[1] != 0 || material.specular[2] != 0;
}

// What OpenGL should hold when no packed colours are at work. In diffuse mode that is white while
// texturing, and wp->material waits its turn.
const Material& MaterialInForce(const WndProp* wp) {
    return wp->texturing && wp->This->textureMode == kTextureDiffuse ? kWhiteMaterial : wp->material;
}

// Whatever packed colours were driving keeps the last of them unless it is given back.
void ReleaseColourMaterial(const WndProp* wp) {
    // Has to go off first: OpenGL ignores glMaterial for the colours that colour material is
    // tracking.
    glDisable(GL_COLOR_MATERIAL);
    const Material& material = MaterialInForce(wp);
    if (wp->colourMaterialMode == GL_EMISSION) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, material.emission.data());
    } else {
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.ambient.data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.diffuse.data());
    }
}

// Only what differs from the cache is sent. Glowing colours are lit from one side only.
void ChooseColourMaterial(WndProp* wp, bool on, GLenum mode) {
    // While off, a different mode alone is no change, as the mode matters only once it is on.
    if (on == wp->colourMaterial && (!on || mode == wp->colourMaterialMode)) return;
    // Reads the old colourMaterialMode to know which colours to give back, so it runs before the
    // mode is replaced.
    if (wp->colourMaterial) ReleaseColourMaterial(wp);
    wp->colourMaterial = on;
    if (wp->This->twoSide) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, !on || mode != GL_EMISSION);
    if (!on) return;
    if (mode != wp->colourMaterialMode) {
        wp->colourMaterialMode = mode;
        // Chosen before enabling, since enabling copies the current colour into the target at once
        // and would otherwise spoil the previous one.
        glColorMaterial(GL_FRONT_AND_BACK, mode);
    }
    glEnable(GL_COLOR_MATERIAL);
}

}  // namespace

void ResetDrawState(WndProp* wp) {
    wp->colourMaterial = false;
    // The copy and OpenGL are both set outright, as an earlier walk may have left either in
    // another state.
    wp->colourMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    glDisable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, wp->colourMaterialMode);
    wp->material = {};
    // Follows the disabling of colour material, because ApplyMaterial also sets the current
    // colour.
    ApplyMaterial(wp->material);
    // Geometry without normals or texture coordinates would otherwise take the last of the previous walk.
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 0);

    wp->textureMatrix = kIdentity;
    wp->billboard = false;
    wp->transformDepth = 0;
    wp->maxLight = 0;

    wp->texturing = false;
    glDisable(GL_TEXTURE_2D);
    wp->textureToBind = 0;
    // Uses the identity matrix set above and texture 0, so a view starts with no texture chosen by
    // the last one.
    BindChosenTexture(wp);
}

void ApplyMaterial(const Material& material) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.ambient.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.diffuse.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.specular.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, material.emission.data());
    // Without lighting OpenGL draws in the current colour, so unlit shapes show the emission.
    glColor4fv(material.emission.data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, HasHighlight(material) ? material.shininess : 0);
}

void SetColorMaterial(WndProp* wp, bool on, bool emission) {
    if (on == wp->colourMaterial) return;
    ChooseColourMaterial(wp, on, emission ? GL_EMISSION : GL_AMBIENT_AND_DIFFUSE);
}

ColourMaterialScope::ColourMaterialScope(WndProp* wp, bool on, bool emission)
    : wp_(wp), wasOn_(wp->colourMaterial), wasMode_(wp->colourMaterialMode) {
    // The initialisers have saved the earlier state by now. Unlike SetColorMaterial, this changes
    // the target even if colour material is already on.
    ChooseColourMaterial(wp, on, emission ? GL_EMISSION : GL_AMBIENT_AND_DIFFUSE);
}

ColourMaterialScope::~ColourMaterialScope() {
    // Going back to off does not restore the earlier mode in the copy; the next switch to on
    // compares modes and sends its own if they differ.
    ChooseColourMaterial(wp_, wasOn_, wasMode_);
}

void BlendAsNeeded(const WndProp* wp) {
    const PluginInstance* inst = wp->This;
    const bool colourAlpha = wp->colourMaterial && wp->colourMaterialMode == GL_AMBIENT_AND_DIFFUSE;
    // Lit geometry with diffuse alpha 1 and neither texture nor packed diffuse colours goes
    // unblended, while alpha 0.5 blends. Packed emission colours do not count, because lit alpha
    // comes from the diffuse colour.
    const bool opaque = inst->lighting && !wp->texturing && !colourAlpha && MaterialInForce(wp).diffuse[3] >= 1;
    SetGLCapability(GL_BLEND, inst->transparency && !opaque);
}

void BlendAsChosen(const WndProp* wp) {
    SetGLCapability(GL_BLEND, wp->This->transparency);
}

void SetTexturing(WndProp* wp, bool on) {
    // With texturing off for the instance, nothing is switched or bound, whatever the record asks.
    if (!wp->This->texturing) return;
    if (on != wp->texturing) {
        wp->texturing = on;
        SetGLCapability(GL_TEXTURE_2D, on);
        if (wp->This->textureMode == kTextureDiffuse) ApplyMaterial(on ? kWhiteMaterial : wp->material);
    }
    // Binding waits until a texture is needed, so several choices in a row cost one bind, and a
    // texture already bound costs none.
    if (on && wp->textureToBind != wp->boundTexture) BindChosenTexture(wp);
}

}  // namespace korvala
