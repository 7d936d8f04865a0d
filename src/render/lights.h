// The lights that belong to the viewer rather than to the scene: the headlight and the ambient light.
#pragma once

#include "instance/instance.h"

namespace korvala {

// A switch and its percentage as one factor.
constexpr float LightLevel(Flag on, int percent) {
    return on ? static_cast<float>(percent) * 0.01f : 0;
}

struct LightModel {
    bool headOn;
    float head, ambient, specular;  // factors
    bool twoSide;
};

LightModel UserLightModel(const PluginInstance* inst);

// Also switches every scene light off. The headlight's direction is set with the camera.
void SetLightModel(const LightModel& model);

// Towards the headlight, in the viewer's coordinates.
Vec3 HeadLightDirection(const PluginInstance* inst);

// Stores a switch, an intensity or a direction of the lights or the background, whatever its value, and asks for a
// redraw.
void ChangeLight(PluginInstance* inst, int PluginInstance::*setting, int value);

}  // namespace korvala
