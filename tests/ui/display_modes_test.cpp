/*
 * Checks the display modes by measuring where one red square lands in the picture. The square
 * floats between viewer and wall, so each eye sees it shifted to its own side, and Parallax()
 * turns that shift into a number that tells which eye a part of the window shows. A test sets the
 * configuration and the stereo driver first, then calls start(), switches modes by menu or
 * command, and compares the parallax, the mode marked in the menu and the calls that the driver
 * noted.
 */
#include "instance/commands.h"
#include "instance/instance.h"
#include "platform/gl.h"
#include "scene_writer/scene_writer.h"
#include "support/input.h"
#include "support/plugin_test.h"
#include "support/stereo_driver.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;

constexpr char kExtensionRequired[] = "Stereo not supported.\nOpenGL Stereo Extension required.";
// The screen that the tests count on: window sizes, parts of pictures and the video mode named in
// a message box follow from it.
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

// A red square half way between the viewer and the wall: the left eye sees it to the right, and the other way round.
std::string NearSquare() {
    return SceneWriter().header().camera().material(Glowing({1, 0, 0})).rectangle(-0.3f, -0.3f, 0.3f, 0.3f, 5).bytes();
}

// How far to the right of the middle of that part the square is, in heights of the part.
double Parallax(const Picture& picture, Box part) {
    // Averages the centres of the red pixels, hence the half. Without a red pixel this ends as 0 /
    // 0, which is not a number, and the comparisons in the tests then fail.
    double sum = 0, count = 0;
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            if (picture.pixel(x, y) == kRed) sum += x + 0.5, ++count;
        }
    }
    // Dividing by the height makes parts of different widths comparable. A line from the left eye
    // at -3.25 through a point half way at 0 meets the wall at +3.25. On a wall 28 high that is
    // 0.116, or about 119 pixels of 1024.
    return (sum / count - (part.left + part.right) / 2.0) / part.height();
}

// Half of the default eye distance on the default wall.
constexpr double kLeft = 3.25 / 28, kRight = -kLeft, kTolerance = 0.003;
constexpr Box kScreen{0, 0, kScreenWidth, kScreenHeight};

class DisplayModes : public PluginTest {
protected:
    Plugin& start(const Parameters& parameters = {}) {
        Plugin& plugin = show(NearSquare(), parameters);
        plugin.settle();
        return plugin;
    }

    // Has to come before start(). The driver is returned by reference, so a test can read its
    // calls later or assign other abilities while the plugin runs.
    StereoDriver& withDriver(const StereoDriver& abilities = {}) {
        module();
        return InstallStereoDriver(abilities);
    }

    // The modes that the menu marks.
    std::string marked(Plugin& plugin) {
        // The menu is kept in a variable because the loop walks through its items. A temporary in
        // the loop's range would be gone before the first pass.
        const MenuItem shown = menu(plugin);
        std::string texts;
        // The texts are joined, so two marked modes give a string that equals neither name and the
        // test fails.
        for (const MenuItem& item : shown.at({"Display"}).items) texts += item.checked ? item.text : "";
        return texts;
    }

    static std::pair<int, int> sizeOf(Plugin& plugin) {
        RECT client;
        // A client area starts at 0, 0, so its right and bottom are the width and height.
        GetClientRect(plugin.view(), &client);
        return {client.right, client.bottom};
    }
};

TEST_F(DisplayModes, MonoAndEachEyeShareOneFullScreenWindowUntilEndIsPressed) {
    Plugin& plugin = start();
    const Picture embedded = plugin.picture();
    std::set<HWND> windows;
    for (const auto& [mode, parallax] :
         {std::pair{"Full Screen Mono", 0.0}, {"Full Screen Left Eye", kLeft}, {"Full Screen Right Eye", kRight}}) {
        choose(plugin, {"Display", mode});
        EXPECT_NEAR(Parallax(plugin.picture(), kScreen), parallax, kTolerance) << mode;
        EXPECT_EQ(marked(plugin), mode);
        // A set holds equal handles once. One entry after three modes means that the window was
        // reused and not made anew.
        windows.insert(plugin.view());
    }
    ASSERT_EQ(windows.size(), 1u);

    TypeKey(plugin.view(), VK_END);
    // The End key has to destroy the full-screen window, not just hide it, and hand the focus back
    // to the window in the page.
    EXPECT_FALSE(IsWindow(*windows.begin()));
    EXPECT_EQ(GetFocus(), plugin.view());
    EXPECT_TRUE(WaitUntil([&] { return Capture(plugin.view()) == embedded; }));
    EXPECT_EQ(marked(plugin), "Embedded Mono");
}

TEST_F(DisplayModes, OldStyleStereoPutsTheEyesSideBySideInADoubledWindow) {
    // The right eye takes columns 0 to 600. The left one starts at the offset of 640 and ends at
    // 640 + 600 = 1240, so both lie in the half of the window that the screen shows.
    configure("stereoOldStyle: 2\nstereoWidth: 600\nstereoOffset: 640\n");
    Plugin& plugin = start();
    // The second round shows that leaving the mode puts back what entering it changed.
    for (int time = 0; time < 2; ++time) {
        choose(plugin, {"Display", "Full Screen Stereo"});
        EXPECT_EQ(sizeOf(plugin), std::pair(2 * kScreenWidth, kScreenHeight));
        plugin.settle();
        const Picture picture = Capture(GetDesktopWindow());  // the half of the window that is on the screen
        EXPECT_NEAR(Parallax(picture, {0, 0, 600, kScreenHeight}), kRight, kTolerance);
        EXPECT_NEAR(Parallax(picture, {640, 0, 1240, kScreenHeight}), kLeft, kTolerance);
        choose(plugin, {"Display", "Embedded Mono"});
    }
}

TEST_F(DisplayModes, TheDriverDecidesWhereTheEyesLieAboveEachOtherAndIsSwitchedOffAgain) {
    const StereoDriver& driver = withDriver({.height = 1000, .blankLines = 100});
    Plugin& plugin = start();
    plugin.command(Command::FullScreenStereo);
    const Picture picture = plugin.picture();
    EXPECT_NEAR(Parallax(picture, {0, kScreenHeight - 400, kScreenWidth, kScreenHeight}), kRight, kTolerance);
    EXPECT_NEAR(Parallax(picture, {0, kScreenHeight - 900, kScreenWidth, kScreenHeight - 500}), kLeft, kTolerance);
    EXPECT_EQ(picture.pixel(5, kScreenHeight - 450), kWhite);

    plugin.command(Command::FullScreenMono);
    plugin.command(Command::EmbeddedMono);
    // Leaving stereo for full-screen mono disables the driver once, and the further step to
    // embedded mono adds no call.
    EXPECT_THAT(driver.calls, ElementsAre("query 2", "mode 2", "enable", "disable"));
}

TEST_F(DisplayModes, QuadBuffersServeThePageAndAFullScreenStart) {
    configure("stereoEmbed: 1\n");
    StereoDriver& driver = withDriver({.quadBuffer = true});
    Plugin& plugin = start({{"FULLSCREEN", "1"}, {"FULLSCREENWIDTH", "1400"}, {"FULLSCREENHEIGHT", "600"}});
    EXPECT_EQ(marked(plugin), "Full Screen Stereo");
    // The page's width of 1400 exceeds the screen and is used. Its height of 600 is less than the
    // screen's, so the window gets 1024.
    EXPECT_EQ(sizeOf(plugin), std::pair(1400, kScreenHeight));
    EXPECT_THAT(driver.calls, ElementsAre("query 1", "mode 1", "enable"));

    // From full screen, either embedded mode only leads back to the page.
    for (const char* mode : {"Embedded Stereo", "Embedded Mono"}) {
        // The same command twice: the first leaves full screen and finds the page in stereo, the
        // second turns that stereo off.
        plugin.command(Command::EmbeddedMono);
        EXPECT_EQ(marked(plugin), mode);
    }
    plugin.settle();
    // Cleared after settling, so that the buffers found below were drawn for embedded stereo and
    // not by an earlier paint.
    driver.stereoBuffersDrawn.clear();
    choose(plugin, {"Display", "Embedded Stereo"});
    EXPECT_NEAR(Parallax(plugin.picture(), {0, 0, kDefaultSize, kDefaultSize}), kLeft, 2 * kTolerance);
    EXPECT_THAT(driver.stereoBuffersDrawn, testing::IsSupersetOf({GL_BACK_RIGHT, GL_BACK_LEFT}));
}

TEST_F(DisplayModes, ATiffOfQuadBuffersHoldsTheRightEyeAboveTheLeft) {
    configure("stereoEmbed: 1\n");
    withDriver({.quadBuffer = true});
    Plugin& plugin = start();
    plugin.command(Command::EmbeddedStereo);
    // The answer has to be ready before the command, which asks for the file name.
    prompts.answerFileDialog("stereo.tif");
    plugin.command(Command::SaveTiffImage);
    plugin.settle();

    const Picture saved = LoadPicture("stereo.tif");
    // Both eyes go into one image of double height, so neither is lost in a format without a place
    // for stereo.
    ASSERT_EQ(std::pair(saved.width, saved.height), std::pair(kDefaultSize, 2 * kDefaultSize));
    EXPECT_NEAR(Parallax(saved, {0, 0, kDefaultSize, kDefaultSize}), kRight, 2 * kTolerance);
    EXPECT_NEAR(Parallax(saved, {0, kDefaultSize, kDefaultSize, 2 * kDefaultSize}), kLeft, 2 * kTolerance);
}

TEST_F(DisplayModes, DualWallShowsEachWallInItsHalf) {
    // The second wall is the first one moved to the right.
    configure("dualHead: 2\nstereoOldStyle: 1\nwall1: -14 -14 0 21 -14 0 -14 14 0\n");
    Plugin& plugin = start();
    plugin.command(Command::DualWallStereo);
    const Picture picture = plugin.picture();
    EXPECT_NEAR(Parallax(picture, {kScreenWidth / 2, 0, kScreenWidth, kScreenHeight}), 0, kTolerance);
    // The second wall runs from -14 to 21, with its middle at 3.5. The square at 0 therefore
    // appears left of that middle, by 3.5 / 28 = 0.125 of the wall's height, which is past the
    // limit of 0.1.
    EXPECT_LT(Parallax(picture, {0, 0, kScreenWidth / 2, kScreenHeight}), -0.1);
    EXPECT_EQ(marked(plugin), "Dual Wall Stereo");

    plugin.command(Command::FullScreenMono);
    // Back in mono the first wall fills the whole screen, and nothing of the second wall's shift
    // may remain.
    EXPECT_NEAR(Parallax(plugin.picture(), kScreen), 0, kTolerance);
}

TEST_F(DisplayModes, StereoThatCannotBeHadLeavesTheModeAsItWas) {
    StereoDriver& driver = withDriver();
    const std::tuple<StereoDriver, Command, std::string> cases[] = {
        {{}, Command::EmbeddedStereo, kExtensionRequired},
        {{.extension = false}, Command::FullScreenStereo, kExtensionRequired},
        {{.extension = false}, Command::DualWallStereo, kExtensionRequired},
        {{.entryPoints = false}, Command::FullScreenStereo, "Stereo not supported."},
        {{.videoMode = false},
         Command::FullScreenStereo,
         "Stereo is only supported in the following videomode(s):\n\t1280x1024x16, "},
    };
    Plugin& plugin = start();
    const Picture embedded = plugin.picture();
    for (const auto& [abilities, command, text] : cases) {
        // Replaces the abilities under the running plugin, so a command has to look at the driver
        // as it is now.
        driver = abilities;
        plugin.command(command);
        EXPECT_THAT(prompts.takeBox().text, testing::StartsWith(text));
        EXPECT_EQ(marked(plugin), "Embedded Mono");
        // The mark alone would not show a window or a projection that was left half changed, so
        // the picture is compared as well.
        EXPECT_EQ(plugin.picture(), embedded);
    }

    // The driver still has the last case's abilities. A refusal in full screen must keep that
    // window and its eye and not fall back to the page.
    plugin.command(Command::FullScreenLeftEye);
    plugin.command(Command::FullScreenStereo);
    EXPECT_EQ(prompts.takeBox().text, kExtensionRequired);
    EXPECT_EQ(marked(plugin), "Full Screen Left Eye");
}

}  // namespace
}  // namespace korvala::test
