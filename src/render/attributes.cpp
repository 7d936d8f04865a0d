/*
 * Takes material, texture matrix and light records into the context and OpenGL. The material and
 * the texture matrix are kept in the context, because later texturing and colour changes need them
 * again. Light values go straight to OpenGL, and maxLight remembers how far the numbers went, so
 * that DrawMaxLight can switch off the surplus. A payload too short for its values changes
 * nothing.
 */
#include "render/attributes.h"

#include <cstddef>
#include <optional>

#include "instance/record_formats.h"
#include "platform/gl.h"
#include "render/draw_state.h"
#include "render/lights.h"

namespace korvala {
namespace {

// The scene's lights are numbered from 1, and follow the headlight when that is on.
std::optional<GLenum> GLLightFor(const PluginInstance* inst, int number) {
    // Scene light 1 is GL_LIGHT1 beside the headlight, and GL_LIGHT0 without it.
    const int index = inst->headLight ? number : number - 1;
    if (index < 0 || index >= GLInteger(GL_MAX_LIGHTS)) return std::nullopt;
    return GL_LIGHT0 + index;
}

// Alpha is kept, as the level scales brightness only.
Rgba Dimmed(const Rgba& colour, float level) {
    return {colour[0] * level, colour[1] * level, colour[2] * level, colour[3]};
}

// The words that a light of this kind reads: its colours and position, and a spot light its cone after them.
int64_t LightWords(LightKind kind) {
    // Counts the floats ahead of the cone, so it relies on spotDirection being the first cone
    // member of LightValues.
    constexpr int64_t kUnspottedWords = offsetof(LightValues, spotDirection) / sizeof(float);
    if (kind == LightKind::Spot) return sizeof(LightValues) / sizeof(float);
    return kind == LightKind::Directional || kind == LightKind::Point ? kUnspottedWords : 0;
}

// The reads follow payload order and must not be rearranged. Without a cone in the payload, those
// members keep their defaults.
LightValues ReadLight(LightKind kind, WordReader in) {
    LightValues values;
    values.diffuse = in.read<Rgba>();
    values.specular = in.read<Rgba>();
    values.position = in.read<decltype(values.position)>();
    if (kind == LightKind::Spot) {
        values.spotDirection = in.read<decltype(values.spotDirection)>();
        values.linearAttenuation = in.real();
        values.spotCutOff = in.real();
    }
    return values;
}

}  // namespace

void DrawMaterial(WndProp* wp, RecordHeader&, WordReader in) {
    if (!wp->This->materialChange || !in.has<Material>()) return;
    // Must come before ApplyMaterial, which sets the current colour: with colour material still
    // on, that colour would overwrite the new material.
    SetColorMaterial(wp, false);
    wp->material = in.read<Material>();
    // In this mode textures are drawn on white, and the material takes over when texturing ends.
    if (wp->texturing && wp->This->textureMode == kTextureDiffuse) return;
    ApplyMaterial(wp->material);
}

void DrawTexture2Matrix(WndProp* wp, RecordHeader&, WordReader in) {
    if (in.has<Mat4>()) wp->textureMatrix = in.read<Mat4>();
}

void DrawLight(WndProp* wp, RecordHeader& record, WordReader in) {
    const PluginInstance* inst = wp->This;
    const auto kind = static_cast<LightKind>(record.subType);
    if (!inst->sceneLight || !in.has(LightWords(kind))) return;
    const std::optional<GLenum> light = GLLightFor(inst, record.flags);
    if (!light) return;
    wp->maxLight = std::max<int>(wp->maxLight, record.flags);
    glEnable(*light);

    // A light of another kind is switched on but keeps the values it had.
    if (kind < LightKind::Directional || kind > LightKind::Spot) return;
    const LightValues values = ReadLight(kind, in);
    const float level = LightLevel(inst->sceneLight, inst->sceneLightIntensity);
    // Highlights are dimmed twice: levels of 0.5 and 0.5 leave the diffuse colour at 0.5 and the
    // specular one at 0.25.
    const float specularLevel = level * LightLevel(inst->specularLight, inst->specularLightIntensity);
    glLightfv(*light, GL_DIFFUSE, Dimmed(values.diffuse, level).data());
    glLightfv(*light, GL_SPECULAR, Dimmed(values.specular, specularLevel).data());
    // OpenGL transforms the position by the model-view of this moment, so the light stays where
    // the scene's present transform puts it.
    glLightfv(*light, GL_POSITION, values.position.data());

    // The defaults are sent for lights without a cone too, or a light that was a spot before would
    // keep its old cone.
    const LightValues cone = kind == LightKind::Spot ? values : LightValues{};
    glLightfv(*light, GL_SPOT_DIRECTION, cone.spotDirection.data());
    glLightf(*light, GL_SPOT_CUTOFF, cone.spotCutOff);
    glLightf(*light, GL_LINEAR_ATTENUATION, cone.linearAttenuation);
}

void DrawMaxLight(WndProp* wp, RecordHeader& record, WordReader) {
    if (!wp->This->sceneLight) return;
    // With sub-type 2 and maxLight 5, lights 3, 4 and 5 go off and maxLight becomes 2.
    for (int number = record.subType + 1; number <= wp->maxLight; ++number) {
        if (const std::optional<GLenum> light = GLLightFor(wp->This, number)) glDisable(*light);
    }
    wp->maxLight = record.subType;
}

}  // namespace korvala
