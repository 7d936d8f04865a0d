// A numbered sequence: a row of pendulums that drift out of step and into it again. The main scene holds what stands
// still, and each frame the pendulums.

#include <numbers>

#include "samples/props.h"
#include "samples/samples.h"
#include "scene_writer/scene_writer.h"

namespace korvala {
namespace {

constexpr int kFrames = 120;
constexpr int kPendulums = 7;
constexpr int kFramesPerSecond = 20;  // as the page asks for them
constexpr float kSpacing = 0.9f, kBarHeight = 2;

SceneWriter Stand() {
    constexpr float kLength = kSpacing * (kPendulums + 1), kFloor = -2.6f;
    SceneWriter scene;
    scene.header().background({0.95f, 0.95f, 0.92f});
    scene.cameraName("Aslant").camera(LookAt({6, 2, 9}, {0, -0.4f, 0}));
    scene.cameraName("Along the bar").camera(LookAt({11, -0.5f, 2}, {0, -0.4f, 0}));
    scene.material(Plastic({0.55f, 0.4f, 0.25f}));
    scene.matrix(Placement({0, kBarHeight, 0})).cube({kLength, 0.2f, 0.2f});
    scene.matrix(Placement({0, kFloor, 0})).cube({kLength + 1, 0.2f, 3});
    for (const float x : {-kLength / 2, kLength / 2}) {
        scene.matrix(Placement({x, (kBarHeight + kFloor) / 2, 0})).cube({0.2f, kBarHeight - kFloor + 0.2f, 0.2f});
    }
    // Opened alone, the stand has to say where its pendulums are.
    const std::string sequence =
        "SEQUENCE=pendulums/%d.qsf;1-" + std::to_string(kFrames) + "," + std::to_string(kFramesPerSecond);
    AddLabel(scene, {0, kBarHeight + 0.8f, 0}, {"The pendulums are a numbered sequence:", sequence}, 0.3f,
             {0.2f, 0.2f, 0.25f});
    return scene;
}

SceneWriter Frame(int frame) {
    constexpr float kAmplitude = 0.45f;  // radians
    constexpr int kSlowestSwings = 3;    // in one run of the sequence; each pendulum makes one more
    constexpr float kLongest = 4;
    SceneWriter scene;
    scene.header(frame);
    for (int index = 0; index < kPendulums; ++index) {
        const float share = static_cast<float>(index) / (kPendulums - 1);
        const float swings = static_cast<float>((kSlowestSwings + index) * (frame - 1)) / kFrames;
        const float angle = kAmplitude * std::cos(2 * std::numbers::pi_v<float> * swings);
        // A pendulum's frequency goes as one over the square root of its length.
        const float slowness = static_cast<float>(kSlowestSwings) / static_cast<float>(kSlowestSwings + index);
        const float length = kLongest * slowness * slowness;
        const Vec3 pivot{kSpacing * (kPendulums - 1) * (share - 0.5f), kBarHeight, 0};
        const Vec3 cord = VecScale({0, -std::cos(angle), -std::sin(angle)}, length);

        scene.material(Plastic({0.3f, 0.3f, 0.3f}));
        scene.matrix(Placement(VecAdd(pivot, VecScale(cord, 0.5)), {{1, 0, 0}, angle})).cylinder(0.02f, length);
        scene.material(Plastic({0.9f - 0.7f * share, 0.35f, 0.2f + 0.7f * share}, 1, 0.6f));
        scene.matrix(Placement(VecAdd(pivot, cord))).sphere(0.25f);  // clear of the bar on the shortest cord
    }
    return scene;
}

}  // namespace

Sample PendulumsSample() {
    Sample files{{"pendulums.qsf", Stand().bytes()}};
    for (int frame = 1; frame <= kFrames; ++frame) {
        files.push_back({"pendulums/" + std::to_string(frame) + ".qsf", Frame(frame).bytes()});
    }
    return files;
}

}  // namespace korvala
