/*
 * Shows scenes in a whole plug-in together with tools, which are scenes of their own drawn into
 * the same window. The tests write some tool files under their numbers, let the configuration and
 * the parameters given to show() pick and move them, and check pixels at places counted in units
 * from the middle of the picture. Configuration and files have to be in place before show().
 */
#include "instance/instance.h"
#include "instance/text.h"
#include "scene_writer/scene_writer.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

constexpr int kMiddle = kDefaultSize / 2;
constexpr double kPixelsPerUnit = 24.14;  // of the default camera

void WriteTool(int number, const SceneWriter& scene) {
    const std::string file = Format("Plugins/qsftool%d.qsf", number);
    std::filesystem::remove(file);  // may be a link to the supplied one
    WriteText(file, scene.bytes());
}

SceneWriter Square(Rgb colour, float radius) {
    return SceneWriter().header().material(Glowing(colour)).rectangle(-radius, -radius, radius, radius);
}

using Tools = PluginTest;

TEST_F(Tools, OnlyThoseThatExistAndAreSwitchedOnAreDrawnEachInItsOwnPlace) {
    configure("maxTool: 2\n");
    WriteTool(0, Square({0, 1, 0}, 1));
    WriteTool(1, Square({0, 0, 1}, 1));
    // Only numbers below maxTool count, so tool 2 stays dark though it is switched on, and tool 0
    // exists but is not switched on. Either would show green.
    WriteTool(2, Square({0, 1, 0}, 1));
    const Picture picture =
        show(Square({1, 0, 0}, 0.5f).bytes(), {{"TOOLSON", "1 2"}, {"TRANSLATIONTOOL", "2 0.25 0 0"}}).picture();
    EXPECT_EQ(picture.center(), kRed);
    EXPECT_EQ(picture.pixel(kMiddle + 2.5 * kPixelsPerUnit, kMiddle), kBlue);
    EXPECT_EQ(picture.count(kGreen), 0);
}

TEST_F(Tools, AreSeenThroughTheirOwnCamera) {
    configure("maxTool: 1\n");
    // The tool's own camera stands at x = 100, so the rectangle from 101 to 103 appears two units
    // right of the middle.
    WriteTool(0, SceneWriter()
                     .header()
                     .camera({.position = {100, 0, 10}})
                     .material(Glowing({0, 0, 1}))
                     .rectangle(101, -1, 103, 1));
    Plugin& plugin = show(Square({1, 0, 0}, 0.5f).camera().bytes(), {{"TOOLSON", "0"}});
    EXPECT_EQ(plugin.picture().center(), kRed);
    EXPECT_EQ(plugin.picture().pixel(kMiddle + 2 * kPixelsPerUnit, kMiddle), kBlue);
    EXPECT_EQ(plugin.state().currentCamera, 1);
}

TEST_F(Tools, TheLastClipPlaneSwitchesAllSixOn) {
    configure("maxTool: 38\n");
    const std::string scene = Square({1, 0, 0}, 10).bytes();
    const auto redAt = [](const Picture& picture, double x, double y) {
        return picture.pixel(kMiddle + x * kPixelsPerUnit, kMiddle - y * kPixelsPerUnit) == kRed;
    };
    // Without tool 37 nothing is cut: a corner beyond the planes at 2 still shows.
    EXPECT_TRUE(redAt(show(scene, {{"TOOLSON", "32 33 34 35 36"}}).picture(), -3.8, -3.8));

    // The left plane is moved from -2 to -1.
    Plugin& plugin = show(scene, {{"TOOLSON", "32 33 34 35 36 37"}, {"TRANSLATIONTOOL", "33 0.1 0 0"}});
    const Picture clipped = plugin.picture();
    EXPECT_TRUE(redAt(clipped, -0.6, 0) && redAt(clipped, 1.5, 0) && redAt(clipped, 0, 1.5) && redAt(clipped, 0, -1.5));
    // From -1 to 2 and from -2 to 2 makes 3 units by 4.
    EXPECT_NEAR(clipped.count(kRed), 3 * 4 * kPixelsPerUnit * kPixelsPerUnit, 900);  // less the frames' lines
}

TEST_F(Tools, ClipPlanesCutBothPassesOfSortedTransparency) {
    configure("maxTool: 38\n");
    SceneWriter scene = Square({1, 0, 0}, 10);
    scene.material(Glowing({0, 0, 1}, 0.5f)).rectangle(-10, -10, 10, 10, 0.1f);
    const Picture picture = show(scene.bytes(), {{"TOOLSON", "32 33 34 35 36 37"}, {"SORTTRANSPARENCY"}}).picture();
    EXPECT_THAT(picture.center(), IsNear({128, 0, 128}));
    EXPECT_EQ(picture.pixel(10, kMiddle), kWhite);
}

}  // namespace
}  // namespace korvala::test
