/*
 * Checks how the plugin connects to a Space Mouse, which window gets its events and what its
 * motion does. The fixture's driver takes the place of the device: it tells which window it sends
 * events to, notes the commands it is given and lets a test move the device or click its buttons.
 * A test connects through the menu command, or from the start through the configuration, and then
 * reads the driver's target or the instance's records. The instances share one connection, so what
 * one of them does shows in the others.
 */
#include "instance/commands.h"
#include "instance/instance.h"
#include "scene_writer/scene_writer.h"
#include "support/plugin_test.h"
#include "support/space_mouse_driver.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;
using testing::Pair;
using Axis = std::array<float, 3>;

class SpaceMouse : public PluginTest {
protected:
    Plugin& start() {
        Plugin& plugin = show(SceneWriter().header().camera().cube({1, 1, 1}).bytes());
        plugin.settle();
        return plugin;
    }

    Plugin& startConnected() {
        // The setting connects the device as the plugin starts, without a menu command, so it has
        // to be written before start().
        configure("useSpaceMouse: 1\n");
        return start();
    }

    // Present from the start, as a plugin may look for it when shown. It is optional so that a
    // test can take the driver away by resetting it.
    std::optional<SpaceMouseDriver> driver{std::in_place};
};

TEST_F(SpaceMouse, EventsFollowTheWindowInUseUntilTheConnectionEnds) {
    Plugin& plugin = start();
    // Merely showing a scene must not contact the driver.
    EXPECT_EQ(driver->target, nullptr);
    const auto expectTarget = [&](Command command, bool connected) {
        plugin.command(command);
        plugin.settle();
        // The view is asked for after the command, because full screen and page use different
        // windows and events have to follow the change. Without a connection the target is the
        // driver's own window.
        EXPECT_EQ(driver->target, connected ? plugin.view() : driver->window);
        EXPECT_EQ(menu(plugin).at({"VR Devices", "Space Mouse"}).checked, connected);
    };
    expectTarget(Command::SpaceMouse, true);
    expectTarget(Command::FullScreenMono, true);
    expectTarget(Command::EmbeddedMono, true);
    // The same command opens and closes the connection, depending on its state.
    expectTarget(Command::SpaceMouse, false);
    expectTarget(Command::SpaceMouse, true);
    destroy(plugin);
    // The instance is gone and cannot be settled, so the test waits for the driver to get its
    // target back.
    EXPECT_TRUE(WaitUntil([&] { return driver->target == driver->window; }));
}

TEST_F(SpaceMouse, ClosedInOneInstanceIsClosedForEveryInstance) {
    Plugin& first = start();
    Plugin& second = start();
    first.command(Command::SpaceMouse);
    second.command(Command::SpaceMouse);
    // The instance that connects last takes over the events.
    ASSERT_TRUE(WaitUntil([&] { return driver->target == second.view(); }));

    first.command(Command::SpaceMouse);
    ASSERT_TRUE(WaitUntil([&] { return driver->target == driver->window; }));
    EXPECT_FALSE(menu(second).at({"VR Devices", "Space Mouse"}).checked);
    // If the second instance still believed itself connected, this command would close instead of
    // open.
    second.command(Command::SpaceMouse);
    EXPECT_TRUE(WaitUntil([&] { return driver->target == second.view(); }));
}

TEST_F(SpaceMouse, IsGreyedOnceTheDriverIsMissed) {
    Plugin& plugin = start();
    driver.reset();
    // The item can be chosen until an attempt has failed. Only then is it greyed.
    choose(plugin, {"VR Devices", "Space Mouse"});
    EXPECT_EQ(prompts.takeBox().text, "Can't find a Magellan 3D Controller");
    EXPECT_FALSE(menu(plugin).at({"VR Devices", "Space Mouse"}).enabled);
}

TEST_F(SpaceMouse, TheNewestMotionMovesWhatThePointerModeNames) {
    Plugin& plugin = startConnected();
    PluginInstance& inst = plugin.state();
    const struct {
        Command mode;
        // A reference into the instance, so it shows the rotation after the motion. The sign
        // stands for the translation: 1 as the device moves, -1 against it for walking, 0 for a
        // mode that ignores the device.
        const RotationRecord& turned;
        float sign;
    } cases[] = {
        {Command::PointerRotateObject, inst.objectRotation[0], 1},
        {Command::PointerRotateCamera, inst.cameraRotation[0], 1},
        {Command::PointerRotateFocal, inst.focalRotation[0], 1},
        {Command::PointerWalk, inst.cameraRotation[0], -1},
        {Command::PointerTranslateXY, inst.objectRotation[0], 0},
    };
    for (const auto& [mode, turned, sign] : cases) {
        plugin.command(mode);
        plugin.command(Command::Home);
        plugin.settle();
        // The paint measures how long a frame takes, and nothing from outside can make it take this long.
        inst.pWndProp->renderTime = 0.9f;
        // Both motions arrive before the plugin handles them. The older one has to be dropped, or
        // it would show in the sums below.
        driver->move({7, 7, 7}, {7, 7, 7});
        driver->move({-1024, 256, -512}, {512, -1024, 256});
        plugin.settle();

        // A full deflection of 1024 moves by 1, so 256 gives 0.25 and -512 gives -0.5.
        EXPECT_LT(VecLength(VecSub(inst.objectTranslation[0].offset, VecScale({-1, 0.25f, -0.5f}, sign))), 1e-5);
        const Quat q = turned.orientation;
        // Walking is not simply the reverse of the other rotations, so it has an expected value of
        // its own.
        const auto expected = sign > 0   ? Axis{-0.2733f, 0.4338f, 0.0117f}
                              : sign < 0 ? Axis{0.1575f, -0.4880f, 0.2237f}
                                         : Axis{};
        EXPECT_THAT((Axis{q.x, q.y, q.z}), testing::Pointwise(testing::FloatNear(1e-3f), expected));
    }
}

TEST_F(SpaceMouse, ButtonsSetTheSensitivity) {
    Plugin& plugin = startConnected();
    // Button 5, clicked twice, sends two different values, so it steps on from the present
    // setting. The six clicks lead to five commands.
    for (const int button : {5, 5, 1, 7, 6, 4}) driver->click(button);
    plugin.settle();
    constexpr WPARAM kSet = SpaceMouseDriver::kSetSensitivity;
    EXPECT_THAT(driver->commands, ElementsAre(Pair(kSet, 0x3F000000), Pair(kSet, 0x3E800000), Pair(kSet, 0x3F800000),
                                              Pair(kSet, 0x40000000), Pair(SpaceMouseDriver::kZero, 125)));

    plugin.state().pWndProp->renderTime = 0.9f;  // the frame time that a paint measures, as above
    driver->move({256, 0, 0});
    plugin.settle();
    // In the test above 256 moved by 0.25. Here it moves twice as far, which shows that the last
    // sensitivity sent is also the one applied.
    EXPECT_NEAR(plugin.state().objectTranslation[0].offset.x, 0.5, 1e-5);
}

}  // namespace
}  // namespace korvala::test
