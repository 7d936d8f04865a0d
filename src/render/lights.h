// The lights that belong to the viewer rather than to the scene: the headlight and the ambient light.
#pragma once

#include <algorithm>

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

// Intensities are percentages: up to this for a light, up to 100 for the background's grey.
inline constexpr int kMaxLightIntensity = 200;
inline constexpr int kMaxBackgroundIntensity = 100;

// Whether the value is one that the setting may take. Switches and directions take any.
inline bool IsLightValue(int PluginInstance::*setting, int value) {
    using I = PluginInstance;
    constexpr int I::*kLightIntensities[] = {&I::headLightIntensity, &I::sceneLightIntensity, &I::ambientLightIntensity,
                                             &I::specularLightIntensity};
    if (std::ranges::find(kLightIntensities, setting) != std::end(kLightIntensities)) {
        return value >= 0 && value <= kMaxLightIntensity;
    }
    return setting != &I::backgroundIntensity || (value >= 0 && value <= kMaxBackgroundIntensity);
}

// Stores a switch, an intensity or a direction of the lights or the background, and asks for a redraw. False, and
// nothing changed, for a value that the setting may not take.
bool ChangeLight(PluginInstance* inst, int PluginInstance::*setting, int value);

}  // namespace korvala
