/*
 * Blends and packs colours, makes repeatable pseudo-random numbers, and writes sticks and labels
 * into a scene. Ramp picks two neighbouring stops and leaves the blend to Mix. AddStick sets a
 * matrix but no material, so the caller sets the colour first, while AddLabel brings its own.
 */
#include "samples/props.h"

#include <algorithm>
#include <cmath>

namespace korvala {

Rgb Mix(Rgb from, Rgb to, float fraction) {
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    return {std::lerp(from[0], to[0], t), std::lerp(from[1], to[1], t), std::lerp(from[2], to[2], t)};
}

Rgb Ramp(std::span<const Rgb> stops, float fraction) {
    const float place = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(stops.size() - 1);
    // The cap lets a fraction of 1 use the last pair: with 5 stops, place is 4, below is 3 and Mix
    // gets 1. There must be at least two stops.
    const size_t below = std::min(static_cast<size_t>(place), stops.size() - 2);
    return Mix(stops[below], stops[below + 1], place - static_cast<float>(below));
}

PackedColor Pack(Rgb colour, float alpha) {
    const auto byte = [](float value) {
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    };
    return {byte(colour[0]), byte(colour[1]), byte(colour[2]), byte(alpha)};
}

float Scatter(int a, int b) {
    // The added 1 keeps the arguments 0, 0 from giving zero, which the rounds would leave at zero.
    uint32_t bits = static_cast<uint32_t>(a) * 0x9E3779B1u + static_cast<uint32_t>(b) * 0x7FEB352Du + 1;
    for (int round = 0; round < 3; ++round) bits = (bits ^ bits >> 15) * 0x846CA68Bu;
    return static_cast<float>(bits >> 8) / (1 << 24);
}

void AddStick(SceneWriter& scene, Vec3 from, Vec3 to, float radius) {
    constexpr Vec3 kCylinderAxis{0, 1, 0};
    const Vec3 along = VecSub(to, from);
    const Vec3 hinge = VecCross(kCylinderAxis, along);
    const auto angle = static_cast<float>(std::atan2(VecLength(hinge), along.y));
    // A stick along the y axis has no hinge to turn about and keeps the cylinder upright.
    scene.matrix(Placement(VecScale(VecAdd(from, to), 0.5), hinge == Vec3{} ? AxisAngle{} : AxisAngle{hinge, angle}));
    scene.cylinder(radius, static_cast<float>(VecLength(along)), kSolidSide);
}

void AddLabel(SceneWriter& scene, Vec3 position, const std::vector<std::string>& lines, float size, Rgb colour) {
    scene.material(Glowing(colour)).beginBillboard(Placement(position));
    scene.text(lines, {.size = size, .justification = 1, .family = 1, .spacing = 1.3f}).endBillboard();
}

}  // namespace korvala
