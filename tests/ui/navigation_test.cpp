/*
 * Plays mouse, wheel and keyboard input into a plugin window and reads what became of the scene.
 * The fixture shows a red square that is also a link. Input goes to the view, the plugin changes
 * its translation, scale and rotation records, and moves() condenses those of one object into
 * integers that can be compared at once. Fields left out of an expected Moves stand for
 * "unchanged", so a test also fails when something moves that should not. The Home command or key
 * puts the scene back between steps.
 */
#include "instance/commands.h"
#include "instance/instance.h"
#include "scene_writer/scene_writer.h"
#include "support/input.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;

// What the scene has been through, in hundredths. Rotations are the y of their quaternion.
struct Moves {
    // The defaults describe an untouched object. Scale starts at 100 because an unscaled object
    // has a factor of 1.
    int x = 0, y = 0, z = 0, scale = 100, object = 0, camera = 0, focal = 0;
    bool operator==(const Moves&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Moves& m) {
    // GoogleTest prints with this when a comparison fails. Without it the message would show the
    // bytes of the struct.
    return out << testing::PrintToString(std::array{m.x, m.y, m.z, m.scale, m.object, m.camera, m.focal});
}

class Navigation : public PluginTest {
protected:
    static std::string Link() {
        SceneWriter scene;
        scene.header().camera().material(Glowing({1, 0, 0}));
        return scene.beginAnchor("next.html", "_top").rectangle(-1, -1, 1, 1).endAnchor().bytes();
    }

    // The first paint has to be over before a test sends input or compares pictures.
    Navigation() { plugin.settle(); }

    Moves moves(int object = kSceneObject) const {
        // Rounds instead of cutting off, so that a factor stored as slightly less than 0.9 still
        // counts as 90.
        const auto percent = [](float value) { return static_cast<int>(std::lround(value * 100)); };
        const Vec3 offset = inst.objectTranslation[object].offset;
        return {percent(offset.x),
                percent(offset.y),
                percent(offset.z),
                percent(inst.objectScale[object].scale),
                percent(inst.objectRotation[object].orientation.y),
                percent(inst.cameraRotation[object].orientation.y),
                percent(inst.focalRotation[object].orientation.y)};
    }

    // Members are initialised in the order of their declaration, and the next two are taken from
    // the plugin, so it has to stay first.
    Plugin& plugin = show(Link());
    PluginInstance& inst = plugin.state();
    const HWND view = plugin.view();
};

TEST_F(Navigation, EachModeAndModifierMovesItsOwnThing) {
    // The drag goes 20 pixels right and 10 up, which makes 0.1 and 0.05 as a translation. The rows
    // with keys show that Shift acts as Translate XY, Control as Translate Z and Shift with Alt as
    // Scale, whatever the mode, while Shift with Control does nothing.
    const struct {
        Command mode;
        std::vector<int> keys;
        Moves dragged, wheeled;
    } cases[] = {
        {Command::PointerPick, {}, {}, {}},
        {Command::PointerRotateObject, {}, {.object = -10}, {.z = -10}},
        {Command::PointerRotateCamera, {}, {.camera = -10}, {.z = -10}},
        {Command::PointerRotateFocal, {}, {.focal = -10}, {.z = -10}},
        {Command::PointerTranslateXY, {}, {.x = 10, .y = 5}, {.z = -10}},
        {Command::PointerTranslateZ, {}, {.z = 5}, {}},
        {Command::PointerScaleObject, {}, {.scale = 90}, {.scale = 110}},
        {Command::PointerPick, {VK_SHIFT}, {.x = 10, .y = 5}, {.z = -10}},
        {Command::PointerRotateObject, {VK_CONTROL}, {.z = 5}, {}},
        {Command::PointerRotateObject, {VK_SHIFT, VK_MENU}, {.scale = 90}, {.scale = 110}},
        {Command::PointerRotateObject, {VK_SHIFT, VK_CONTROL}, {}, {}},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message by its index.
        SCOPED_TRACE(&c - cases);
        plugin.command(c.mode);
        for (const int key : c.keys) HoldKey(view, key);
        Drag(view, {90, 150}, {110, 140});
        EXPECT_EQ(moves(), c.dragged);
        // Drag and wheel are judged separately, so the scene goes back before each.
        plugin.command(Command::Home);
        TurnWheel(view, 1);
        EXPECT_EQ(moves(), c.wheeled);
        plugin.command(Command::Home);
        // A key left down would change the meaning of the rows that follow.
        for (const int key : c.keys) ReleaseKey(view, key);
    }
}

TEST_F(Navigation, TheSceneFollowsThePointerAndTheArrowKeys) {
    const Box before = plugin.picture().bounds();
    choose(plugin, {"Pointer Mode", "Translate XY"});
    EXPECT_TRUE(menu(plugin).at({"Pointer Mode", "Translate XY"}).checked);
    Drag(view, {100, 100}, {120, 80});
    const Box dragged = plugin.picture().bounds();
    // The square follows the pointer in its direction: 20 pixels of dragging move it 24 pixels
    // right and up.
    EXPECT_NEAR(dragged.left, before.left + 24, 1);
    EXPECT_NEAR(dragged.top, before.top - 24, 1);

    TypeKey(view, VK_HOME);
    // Opposite keys cancel out. What remains is one step up, 0.02 along z, and one step right,
    // which turns the camera.
    for (const int key : {VK_UP, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RIGHT}) TypeKey(view, key);
    EXPECT_EQ(moves(), (Moves{.z = 2, .camera = -1}));

    // Translations follow the camera's rotation: a quarter turn takes "forward" onto the x axis.
    ASSERT_EQ(run(plugin, "rotate camera 0 1 0 -1.5707963 a").result, 0);
    TypeKey(view, VK_UP);
    // The step is as long as before the turn, 0.02, but now runs along x.
    EXPECT_EQ(moves().x, -2);
}

TEST_F(Navigation, AToolMovesAlone) {
    constexpr int kTool = 2;
    plugin.command(Command::FirstObject + kTool);
    // Rotating the camera and walking must not give a tool a camera rotation or a translation of
    // its own. The scene's records, checked last, stay untouched throughout.
    for (const Command mode : {Command::PointerRotateObject, Command::PointerRotateCamera, Command::PointerWalk}) {
        plugin.command(mode);
        Drag(view, {90, 100}, {110, 100});
    }
    EXPECT_EQ(moves(kTool), Moves{.object = -13});
    EXPECT_EQ(moves(), Moves{});
}

TEST_F(Navigation, ALeapOfThePointerOrAWindowWithoutSizeSpoilsNothing) {
    plugin.command(Command::PointerScaleObject);
    // At the rates in the table above, 200 pixels would take the scale from 1 to 0, and eleven
    // notches back would make it -0.1. Both steps have to be refused.
    Drag(view, {0, 0}, {200, 0});
    TurnWheel(view, -11);
    // Pointer distances are measured against the window's size, which is zero from here on. No
    // mode may turn that into a movement or a value that is not a number.
    SendMessageA(view, WM_SIZE, 0, 0);
    for (int mode = kPointerRotateObject; mode <= kPointerWalk; ++mode) {
        plugin.command(Command::PointerPick + mode);
        Drag(view, {5, 5}, {-5, -5});
    }
    EXPECT_EQ(moves(), Moves{});
}

TEST_F(Navigation, AThrownSceneSpinsOnUntilTheNextPress) {
    Drag(view, {100, 100}, {102, 100});
    EXPECT_FALSE(inst.spinObject) << "held too briefly";

    const auto dragSlowly = [&](uint32_t rest) {
        PressButton(view, {100, 100});
        DragTo(view, {102, 100});
        // Held for a second and then still for `rest`: told by moving the ticks back, since a test waits for no time.
        inst.navigation.pressTick -= 1000;
        inst.navigation.lastRotateTick -= rest;
        ReleaseButton(view, {102, 100});
    };
    dragSlowly(600);
    EXPECT_FALSE(inst.spinObject) << "rested before the release";
    dragSlowly(0);
    // One such drag turns the scene only slightly, so passing -20 takes a rotation that goes on
    // after the release.
    ASSERT_TRUE(WaitUntil([&] { return moves().object < -20; }));
    PressButton(view, {0, 0});
    plugin.settle();
}

TEST_F(Navigation, WalkingGoesOnWhileTheButtonIsHeld) {
    plugin.command(Command::PointerWalk);
    PressButton(view, {100, 100});
    DragTo(view, {110, 60});
    // No further input arrives during the wait, so the growing z comes from the held button alone.
    ASSERT_TRUE(WaitUntil([&] { return moves().z > 20; }));
    ReleaseButton(view, {110, 60});
    plugin.settle();
    EXPECT_LT(moves().camera, 0);

    TurnWheel(view, 1);
    // In walk mode the wheel turns the camera about the x axis instead of moving the scene along
    // z. The sign is left open.
    EXPECT_NEAR(std::abs(inst.cameraRotation[kSceneObject].delta.x), 0.075, 0.001);
}

TEST_F(Navigation, LinksAreFollowedByADoubleClickOrInPickMode) {
    // A drag without distance is a plain click, which must not follow the link in the mode that
    // the plugin starts in.
    Drag(view, {100, 100}, {100, 100});
    EXPECT_THAT(requests, testing::IsEmpty());
    SendMessageA(view, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100));
    plugin.command(Command::PointerPick);
    Drag(view, {100, 100}, {100, 100});
    const auto link = testing::Field(&browser::Request::url, UrlOf("next.html"));
    // Exactly two requests: one from the double click and one from the single click in pick mode.
    EXPECT_THAT(requests, ElementsAre(link, link));
}

TEST_F(Navigation, TheCursorShowsTheModeAndNoKeyStaysHeldWhenTheFocusGoes) {
    std::set<HCURSOR> cursors;
    for (const int key : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        HoldKey(view, key);
        cursors.insert(GetCursor());
        ReleaseKey(view, key);
        cursors.insert(GetCursor());
    }
    for (const Command mode : {Command::PointerWalk, Command::PointerPick}) {
        plugin.command(mode);
        cursors.insert(GetCursor());
    }
    // Three modifiers, the cursor that returns after each release, walk and pick make six. A
    // seventh would mean that a release did not bring back the same cursor.
    EXPECT_THAT(cursors, testing::AllOf(testing::SizeIs(6), testing::Each(testing::NotNull())));

    HoldKey(view, VK_MENU);
    // The key's release goes to another window and never arrives here. Pick mode ignores the wheel
    // without a modifier, so a movement below could only come from a key still counted as held.
    SendMessageA(view, WM_KILLFOCUS, 0, 0);
    TurnWheel(view, 1);
    EXPECT_EQ(moves(), Moves{});
}

}  // namespace
}  // namespace korvala::test
