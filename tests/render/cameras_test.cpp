/*
 * Drives a plugin's camera controls through keys, commands and a script line, and reads the
 * outcome from painted pixels or from the instance's counters. The first two tests share a scene
 * in which each camera looks at its own coloured square, so a wrong camera shows as a wrong centre
 * colour. The last test needs no window: it sets the counters on a bare instance and calls the
 * stepping functions directly.
 */
#include "render/cameras.h"

#include "instance/commands.h"
#include "scene_writer/scene_writer.h"
#include "support/input.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using Cameras = PluginTest;
using testing::ElementsAre;

// Three cameras side by side, each before a square of its own colour.
std::string ThreeViews() {
    SceneWriter scene;
    scene.header();
    for (const float x : {0.f, 20.f, 40.f}) scene.camera(LookAt({x, 0, 10}, {x, 0, 0}));
    scene.material(Glowing({1, 0, 0})).rectangle(-1, -1, 1, 1);
    scene.material(Glowing({0, 1, 0})).rectangle(19, -1, 21, 1);
    scene.material(Glowing({0, 0, 1})).rectangle(39, -1, 41, 1);
    return scene.bytes();
}

TEST_F(Cameras, KeysAndCommandsGoRoundAndHomeUndoesEveryMove) {
    Plugin& plugin = show(ThreeViews());
    const Picture home = plugin.picture();
    // Red is the starting view, so the third VK_NEXT wraps from the last camera to the first, and
    // VK_PRIOR then wraps back to blue.
    const std::pair<int, Pixel> steps[] = {{VK_NEXT, kGreen}, {VK_NEXT, kBlue}, {VK_NEXT, kRed}, {VK_PRIOR, kBlue}};
    for (const auto& [key, colour] : steps) {
        TypeKey(plugin.view(), key);
        EXPECT_EQ(plugin.picture().center(), colour);
    }
    plugin.command(Command::FirstCamera + 1);
    EXPECT_EQ(plugin.picture().center(), kGreen);
    plugin.command(Command::LastCamera);
    EXPECT_EQ(plugin.picture().center(), kBlue);

    // The loop relies on the pointer modes being consecutive and on the commands from PointerPick
    // on having the same order.
    for (int mode = kPointerRotateObject; mode <= kPointerScaleObject; ++mode) {
        plugin.command(Command::PointerPick + mode);
        Drag(plugin.view(), {100, 100}, {110, 90});
    }
    TypeKey(plugin.view(), VK_HOME);
    EXPECT_EQ(plugin.picture(), home);

    // The next camera after the home view is the second, even before the home view has been painted.
    plugin.command(Command::NextCamera);
    plugin.command(Command::Home);
    plugin.command(Command::NextCamera);
    EXPECT_EQ(plugin.picture().center(), kGreen);
}

TEST_F(Cameras, ThePlayerFliesThroughEveryStepAndStopsAtTheLastCamera) {
    Plugin& plugin = show(ThreeViews());
    plugin.settle();
    PluginInstance& inst = plugin.state();
    ASSERT_EQ(run(plugin, "set camera $max_sub 2").result, 0);
    plugin.command(Command::InterpolateCameras);
    TypeKey(plugin.view(), 'P');

    using Step = std::pair<int, int>;
    std::vector<Step> steps;
    // With two steps to a camera, {1, 1} lies halfway between cameras 1 and 2. A pair is stored
    // when it differs from the last one, so polling faster than the player moves adds no
    // duplicates.
    ASSERT_TRUE(WaitUntil([&] {
        const Step step{inst.currentCamera, inst.subCamera};
        if (steps.empty() || steps.back() != step) steps.push_back(step);
        return !inst.playCameras;
    }));
    EXPECT_THAT(steps, ElementsAre(Step{1, 1}, Step{2, 0}, Step{2, 1}, Step{3, 0}));

    plugin.command(Command::LoopCameras);
    TypeKey(plugin.view(), 'P');
    ASSERT_TRUE(WaitUntil([&] { return inst.currentCamera == 2; }));
    TypeKey(plugin.view(), 'S');
    EXPECT_FALSE(inst.playCameras);
}

TEST(CameraNumbers, StayInsideTheTableWhateverTheyWere) {
    const auto inst = std::make_unique<PluginInstance>(kSceneMimeType);
    inst->interpolate = 1;
    for (const int count : {0, 3, INT_MAX}) {
        for (const int number : {INT_MIN, -1, 0, INT_MAX}) {
            for (const auto step : {ViewPrevCam, ViewNextCam, ViewNextSubCam}) {
                inst->cameraCount = count;
                // The counters are set again for each call, since a step may change them. INT_MAX
                // would overflow on a plain increment, and a count of 0 still needs LastCamera to
                // be at least 0 for both bounds to hold.
                inst->currentCamera = inst->subCamera = inst->maxSubCamera = number;
                step(inst.get());
                EXPECT_THAT(inst->currentCamera, testing::AllOf(testing::Ge(0), testing::Le(LastCamera(inst.get()))));
            }
        }
    }
}

}  // namespace
}  // namespace korvala::test
