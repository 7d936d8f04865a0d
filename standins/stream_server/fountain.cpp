/*
 * Simulates a fountain of drops in fixed time steps and writes it out as a particle scene. steer()
 * changes parameters that step() and launch() read when they next run, while draw() leaves the
 * simulation untouched. Each drop carries its velocity and its latest positions, newest first,
 * which draw() turns into a trail. A drop that falls below height 0 is relaunched in its own slot,
 * so landing does not change their number.
 */
#include "stream_server/fountain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvala::server {
namespace {

constexpr float kStepSeconds = 0.04f;
constexpr float kLaunchSpeed = 7;
constexpr float kDropRadius = 0.06f;
constexpr Vec3 kNozzle{0, 0.6f, 0};
constexpr int kFullTrail = 8, kReducedTrail = 3;
// About the time that a drop is in the air. Drops are launched over that many steps, so that the jet is even.
constexpr int kFlightSteps = 60;
constexpr int kScalarCount = 1;

// From white where a drop is slow to deep blue where it is fast.
PackedColor DropColour(float speed) {
    // The cap keeps the colours within a byte: speed 0.5 gives 137 and 182, but an uncapped 2
    // would give a negative red.
    const auto fade = [=](int fast) { return static_cast<uint8_t>(std::lerp(255, fast, std::min(speed, 1.0f))); };
    return {fade(20), fade(110), 255};
}

bool Passes(const Detail& detail, float speed) {
    // Speed is the only scalar, so its number equals the count. A filter on any other number lets
    // all drops pass.
    if (detail.filterScalar != kScalarCount) return true;
    return detail.keepAtMost ? speed <= detail.filterValue : speed >= detail.filterValue;
}

void DrawBasin(SceneWriter& scene) {
    scene.material(Plastic({0.55f, 0.52f, 0.48f})).matrix(Placement({0, -0.2f, 0})).cylinder(3.8f, 0.3f);
    scene.matrix(Placement({0, kNozzle.y / 2, 0})).cone(0.35f, kNozzle.y);
    scene.material(Plastic({0.1f, 0.3f, 0.55f})).matrix(Placement({0, -0.04f, 0})).cylinder(3.5f, 0.08f);
}

}  // namespace

// The very first frame shows a fountain that is already running.
Fountain::Fountain() {
    for (int i = 0; i < 2 * kFlightSteps; ++i) step();
}

void Fountain::steer(int index, double value) {
    if (index < 0 || index >= std::ssize(parameters_)) return;
    SteeringParameter& parameter = parameters_[index];
    parameter.value = std::clamp(value, parameter.minimum, parameter.maximum);
}

Fountain::Drop Fountain::launch() {
    std::uniform_real_distribution<float> unit;
    const float direction = 2 * std::numbers::pi_v<float> * unit(random_);
    // The square root spreads drops evenly over the jet's cross-section instead of crowding its
    // axis: a random 0.25 gives half the full tilt, so a quarter of the drops fall within the
    // inner half.
    const float tilt = static_cast<float>(parameters_[kSpread].value) * std::sqrt(unit(random_));
    const float speed = kLaunchSpeed * (0.9f + 0.1f * unit(random_));
    const Vec3 heading{std::sin(tilt) * std::cos(direction), std::cos(tilt), std::sin(tilt) * std::sin(direction)};
    // The path starts full, with nine copies of the nozzle, so draw() can index the whole trail of
    // a new drop.
    return {VecScale(heading, speed), std::deque<Vec3>(1 + kFullTrail, kNozzle)};
}

void Fountain::step() {
    if (parameters_[kSuspended].value != 0) return;
    const auto wanted = static_cast<size_t>(parameters_[kDropCount].value);
    // For 500 drops this adds at most 500 / 60 + 1 = 9 a step, reaching the total in 56 steps. The
    // 1 lets counts below 60 grow at all. A lowered count takes effect at once.
    const size_t count = std::min(wanted, drops_.size() + wanted / kFlightSteps + 1);
    while (drops_.size() < count) drops_.push_back(launch());
    drops_.resize(count);

    for (Drop& drop : drops_) {
        drop.velocity.y -= static_cast<float>(parameters_[kGravity].value) * kStepSeconds;
        drop.path.push_front(VecAdd(drop.path.front(), VecScale(drop.velocity, kStepSeconds)));
        drop.path.pop_back();
        if (drop.path.front().y < 0) drop = launch();
    }
}

void Fountain::draw(SceneWriter& scene, const Detail& detail) const {
    scene.background({0.05f, 0.07f, 0.12f}).cameraName("Front").camera(LookAt({0, 4, 10}, {0, 1.6f, 0}));
    DrawBasin(scene);

    const int trail = detail.reduced ? kReducedTrail : kFullTrail;
    Words drops;
    for (const Drop& drop : drops_) {
        // Relative to the launch speed, the unit that the filter and the colours use.
        const float speed = static_cast<float>(VecLength(drop.velocity) / kLaunchSpeed);
        if (!Passes(detail, speed)) continue;
        drops.add(speed, DropColour(speed));
        // The newest position and `trail` older ones, so 9 points, or 4 when reduced.
        for (int point = 0; point <= trail; ++point) drops.add(drop.path[point]);
    }
    // A Sphere record without particles would draw one sphere.
    if (drops.size() == 0) return;
    // Paths are already in scene coordinates, so the basin's placement must not apply to them.
    scene.material(Plastic({1, 1, 1}, 1, 0.6f)).matrix(kIdentity);
    scene.particles(kParticleScalars | kParticleColours, trail, Words(kDropRadius, kScalarCount << 8, drops));
}

}  // namespace korvala::server
