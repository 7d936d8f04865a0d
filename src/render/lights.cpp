/*
 * Turns the viewer's light settings into OpenGL light state. The switches and percentages are
 * first gathered into a model of plain factors, and applying that model writes it to the current
 * context, with the headlight in GL_LIGHT0. A changed setting goes through one function, which
 * also refreshes the illumination textures and has the picture painted again.
 */
#include "render/lights.h"

#include "instance/record_formats.h"
#include "platform/gl.h"
#include "render/frame.h"
#include "render/math.h"
#include "render/textures.h"

namespace korvala {
namespace {

Rgba Grey(float level) {
    return {level, level, level, 1};
}

}  // namespace

LightModel UserLightModel(const PluginInstance* inst) {
    return {.headOn = inst->headLight != 0,
            .head = LightLevel(inst->headLight, inst->headLightIntensity),
            .ambient = LightLevel(inst->ambientLight, inst->ambientLightIntensity),
            .specular = LightLevel(inst->specularLight, inst->specularLightIntensity),
            .twoSide = inst->twoSide != 0};
}

void SetLightModel(const LightModel& model) {
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, Grey(model.ambient).data());
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, model.twoSide);
    const int lights = GLInteger(GL_MAX_LIGHTS);
    // Lights of the scene have to be enabled after this call, or they are lost here.
    for (int light = 0; light < lights; ++light) glDisable(GL_LIGHT0 + light);
    if (!model.headOn) return;

    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, Grey(0).data());
    glLightfv(GL_LIGHT0, GL_DIFFUSE, Grey(model.head).data());
    // The two factors multiply: a headlight at 50% with specular light at 40% gives 0.2.
    glLightfv(GL_LIGHT0, GL_SPECULAR, Grey(model.head * model.specular).data());
    // While the headlight was off, a spot light of the scene may have had its place.
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, LightValues{}.spotCutOff);
}

// Has unit length. Both angles at 0 give (0, 0, 1), straight back at the viewer; an azimuth of 90
// degrees gives (1, 0, 0).
Vec3 HeadLightDirection(const PluginInstance* inst) {
    const auto azimuth = static_cast<float>(inst->headLightAzimuth * kRadiansPerDegree);
    const auto elevation = static_cast<float>(inst->headLightElevation * kRadiansPerDegree);
    return {std::cos(elevation) * std::sin(azimuth), std::sin(elevation), std::cos(elevation) * std::cos(azimuth)};
}

void ChangeLight(PluginInstance* inst, int PluginInstance::*setting, int value) {
    // Stored first, because the texture update is given only the instance to read it from.
    inst->*setting = value;
    UpdateIlluminationTextures(inst);
    RequestRedraw(inst);
}

}  // namespace korvala
