// A whirlwind, shown by particles with trails that are coloured by speed. Each particle carries its speed and its
// height as scalars, for the filter of the Stream Lines Control dialog.

#include <algorithm>
#include <cmath>

#include "samples/props.h"
#include "samples/samples.h"

namespace korvala {
namespace {

constexpr int kParticles = 1100, kTrailLength = 36;
constexpr float kHeight = 10, kHalfWidth = 6;
// A trail reaches 36 * 0.03 = 1.08 units of time into the past.
constexpr float kTimeStep = 0.03f, kTopSpeed = 5.5f;
// From slow to fast, as the legend shows them.
constexpr Rgb kSpeedColours[] = {
    {0.15f, 0.20f, 0.75f}, {0.10f, 0.60f, 0.95f}, {0.25f, 0.92f, 0.70f}, {1.0f, 0.88f, 0.25f}, {1.0f, 0.32f, 0.15f}};
constexpr Rgb kFrameColour{0.22f, 0.27f, 0.38f}, kTextColour{0.75f, 0.80f, 0.90f};

// The funnel sways, and widens towards the top.
Vec3 Eye(float height) {
    return {0.9f * std::sin(0.55f * height), height, 0.6f * std::cos(0.45f * height)};
}

// Grows from 0.35 at the ground to 0.35 + 2.8 = 3.15 at height 10.
float CoreRadius(float height) {
    return 0.35f + 0.028f * height * height;
}

// Air is drawn in along the ground, and rises as it circles the eye.
Vec3 Velocity(Vec3 point) {
    // Eye keeps the height, so the offset is horizontal.
    const Vec3 offset = VecSub(point, Eye(point.y));
    const Vec3 outward = VecNormalize(offset);
    const float core = CoreRadius(point.y);
    // Counted in core radii, so 1 is the rim of the core.
    const auto distance = static_cast<float>(VecLength(offset)) / core;
    // The swirl is strongest at the rim: 2 * 1 / (1 + 1) = 1 gives kTopSpeed at the ground. The
    // last divisor slows the wide top, to 5.5 / 1.98, or about 2.8, at height 10.
    const float swirl = 2 * kTopSpeed * distance / (1 + distance * distance) / (1 + 0.35f * (core - CoreRadius(0)));
    const float lift = 1.1f / (1 + 0.2f * distance * distance);
    // Fades quickly with height, and grows with distance up to four core radii.
    const float inflow = 1.2f * std::exp(-point.y) * std::min(distance / 4, 1.0f);
    // The difference over 0.1 of height, times 10, is the slope of the eye. The air so climbs at
    // lift and follows the sway.
    const Vec3 rising = VecScale(VecSub(Eye(point.y + 0.1f), Eye(point.y)), 10 * lift);
    return VecAdd(rising, VecSub(VecScale(VecCross({0, 1, 0}, outward), swirl + inflow), VecScale(outward, inflow)));
}

// One step into the past, by the midpoint rule.
Vec3 Earlier(Vec3 point) {
    // The velocity half a step back serves for the whole step, which follows the tight circles
    // better than the velocity at the start would.
    const Vec3 halfway = VecSub(point, VecScale(Velocity(point), kTimeStep / 2));
    return VecSub(point, VecScale(Velocity(halfway), kTimeStep));
}

// From 0 to 1.
float Speed(Vec3 point) {
    // Capped because lift comes on top of the swirl, so the air at the rim can be faster than
    // kTopSpeed.
    return std::min(static_cast<float>(VecLength(Velocity(point))) / kTopSpeed, 1.0f);
}

// Every fourth particle starts near the ground, further out, where the air is drawn in. The others
// start around the core, and the square root puts more of them higher up, where the funnel is
// wide: 0.25 becomes 1 + 9 * 0.5 = 5.5.
Vec3 Seed(int particle) {
    const bool onGround = particle % 4 == 0;
    const float height =
        onGround ? 0.3f + 0.4f * Scatter(particle, 0) : 1 + (kHeight - 1) * std::sqrt(Scatter(particle, 0));
    const float distance =
        onGround ? 0.8f + 4.2f * Scatter(particle, 1) : CoreRadius(height) * (0.7f + 0.9f * Scatter(particle, 1));
    const float angle = kTurn * Scatter(particle, 2);
    return VecAdd(Eye(height), {distance * std::cos(angle), 0, distance * std::sin(angle)});
}

void AddParticles(SceneWriter& scene) {
    constexpr int kScalars = 2;
    Words payload(0.045, kScalars << 8);
    // The order must match the flags given to particles below: two scalars, a colour and a
    // position, then a colour and a position for each of the 36 trail points.
    for (int particle = 0; particle < kParticles; ++particle) {
        Vec3 point = Seed(particle);
        payload.add(Speed(point), point.y / kHeight, Pack(Mix(Ramp(kSpeedColours, Speed(point)), {1, 1, 1}, 0.3f)),
                    point);
        // Each point is computed from the one before, so a trail runs from the newest to the
        // oldest.
        for (int age = 0; age < kTrailLength; ++age) {
            point = Earlier(point);
            // Falls from 0.9 to 0.9 / 36 = 0.025 at the last point.
            const float alpha = 0.9f * (1 - static_cast<float>(age) / kTrailLength);
            payload.add(Pack(Ramp(kSpeedColours, Speed(point)), alpha), point);
        }
    }
    scene.material(Plastic({1, 1, 1}, 1, 0.5f)).matrix(kIdentity);
    scene.particles(kParticleScalars | kParticleColours | kTrailColours, kTrailLength, payload);
}

// A ring and a lattice of dots stand for the ground.
void AddGround(SceneWriter& scene) {
    constexpr int kRingPoints = 96, kDots = 24;
    Words ring, dots;
    // The last point stops short of a full turn, since the loop closes itself.
    for (int i = 0; i < kRingPoints; ++i) {
        const float angle = kTurn * static_cast<float>(i) / kRingPoints;
        ring.add(Vec3{kHalfWidth * std::cos(angle), 0, kHalfWidth * std::sin(angle)});
    }
    for (int row = -kDots; row <= kDots; ++row) {
        for (int column = -kDots; column <= kDots; ++column) {
            const Vec3 dot = VecScale({static_cast<float>(column), 0, static_cast<float>(row)}, kHalfWidth / kDots);
            // The dots lie 6 / 24 = 0.25 apart. One at exactly 6 would sit on the ring and is left
            // out.
            if (VecLength(dot) < kHalfWidth) dots.add(dot);
        }
    }
    scene.material(Glowing(kFrameColour)).matrix(kIdentity).lineSet(LineTopology::Loop, {}, ring).pointSet({}, dots);
}

void AddLegend(SceneWriter& scene) {
    constexpr Vec3 kPlace{7.2f, 7.5f, 0};
    constexpr float kLength = 4, kHalfBreadth = 0.18f;
    constexpr int kStops = std::size(kSpeedColours);
    Words bar;
    for (int stop = 0; stop < kStops; ++stop) {
        // The stops run upwards from -4.25 to -0.25, so the fastest colour is on top, beside
        // "fast".
        const float y = kLength * (static_cast<float>(stop) / (kStops - 1) - 1) - 0.25f;
        // A left and a right corner for each stop, in the order a quad strip needs.
        for (const float x : {-kHalfBreadth, kHalfBreadth})
            bar.add(Pack(kSpeedColours[stop]), Vec3{0, 0, 1}, Vec3{x, y, 0});
    }
    scene.material(Glowing({})).beginBillboard(Placement(kPlace));
    scene.faceSet(FaceTopology::QuadStrip, {Normals::PerVertex, Colours::PerVertex, false, true}, bar);
    // Two lines of text, as far apart as the bar is long.
    constexpr float kTextSize = 0.45f;
    scene.material(Glowing(kTextColour));
    // The spacing is divided by the text size: 4.8 / 0.45 is about 10.7.
    scene.text({"fast", "slow"},
               {.size = kTextSize, .justification = 1, .family = 1, .spacing = (kLength + 0.8f) / kTextSize});
    scene.endBillboard();
}

}  // namespace

Sample FlowSample() {
    SceneWriter scene;
    scene.header().background({0.02f, 0.03f, 0.06f});
    scene.cameraName("Whirlwind").camera(LookAt({0, 11, 27}, {0, 4.6f, 0}, 0.54f));
    scene.cameraName("From the ground").camera(LookAt({5, 1, 9}, {0, 3.5f, 0}, 0.9f));
    scene.cameraName("Into the eye").camera(LookAt({0, 24, 1}, {0, 5, 0}, 0.7f));
    AddGround(scene);
    AddLegend(scene);
    AddParticles(scene);
    return {{"flow.qsf", scene.bytes()}};
}

}  // namespace korvala
