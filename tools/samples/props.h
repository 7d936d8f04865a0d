// What the samples furnish their scenes with: colours, sticks and labels.
#pragma once

#include <numbers>
#include <span>

#include "scene_writer/scene_writer.h"

namespace korvala {

inline constexpr float kTurn = 2 * std::numbers::pi_v<float>;

Rgb Mix(Rgb from, Rgb to, float fraction);
// The stops are evenly spread from 0 to 1.
Rgb Ramp(std::span<const Rgb> stops, float fraction);
PackedColor Pack(Rgb colour, float alpha = 1);

// From 0 to 1. It looks random, and is the same in every build.
float Scatter(int a, int b);

// A cylinder without ends.
void AddStick(SceneWriter& scene, Vec3 from, Vec3 to, float radius);
// Centred text that always faces the viewer.
void AddLabel(SceneWriter& scene, Vec3 position, const std::vector<std::string>& lines, float size, Rgb colour);

}  // namespace korvala
