/*
 * Draws text labels over a scene and judges them by their pixels. start() shows a 400 by 400 view
 * with the tools that carry labels switched on, tag() sends a label as a command line, and draw()
 * returns the picture that follows. Labels that need other parameters go through drawAlone(),
 * since parameters are given when an instance is made. Most checks compare ink bounds or whole
 * pictures with those of a plain label.
 */
#include "render/annotations.h"

#include "instance/text.h"
#include "scene_writer/scene_writer.h"
#include "support/command_line.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

// The dialog's "Gray", and how it shows with the ambient light of tools.
constexpr Rgb kColour{0.4f, 0.35f, 0.35f};
// This is kColour times 255 times 1.2: 0.4 gives 122.4 and 0.35 gives 107.1. Change the two
// together.
constexpr Pixel kInk{122, 107, 107};

class Annotations : public PluginTest {
protected:
    Plugin& start(Parameters parameters = {}, const SceneWriter& scene = SceneWriter().header()) {
        configure("maxTool: 24\n");
        parameters.insert(parameters.end(), {{"WIDTH", "400"}, {"HEIGHT", "400"}, {"TOOLSON", "15 22"}});
        Plugin& plugin = show(scene.bytes(), parameters);
        plugin.settle();
        return plugin;
    }

    void tag(int slot, const Annotation& a) {
        RunLine(module(), Format("tag 1 %d %s\t%d %d %d %d %d %f %f %f", slot, a.text.c_str(), a.lifetime, a.font,
                                 a.textSize, a.style, a.placement, kColour[0], kColour[1], kColour[2]));
    }

    Picture draw(Plugin& plugin, const Annotation& annotation) {
        // The slot is the same each time, so a new label replaces the one before.
        tag(0, annotation);
        return plugin.picture();
    }

    // A label that is alone in an instance of its own.
    Picture drawAlone(const Annotation& annotation, const Parameters& parameters,
                      const SceneWriter& scene = SceneWriter().header()) {
        Plugin& plugin = start(parameters, scene);
        const Picture picture = draw(plugin, annotation);
        destroy(plugin);
        return picture;
    }
};

// The stem of an L is on the left and its foot at the bottom.
bool ShowsAnUprightL(const Picture& picture) {
    const Box box = picture.bounds();
    const auto inked = [&](int x, int y) { return picture.pixel(x, y) != kWhite; };
    const int middleX = (box.left + box.right) / 2, middleY = (box.top + box.bottom) / 2;
    // The width comes first, so an empty picture fails before a pixel is read. Ink at the right of
    // the middle row would mean a mirrored L, and ink at the middle of the top an inverted one.
    return box.width() > 10 && inked(box.left + 2, middleY) && inked(middleX, box.bottom - 3) &&
           !inked(box.right - 3, middleY) && !inked(middleX + 3, box.top + 2);
}

TEST_F(Annotations, ReadTheRightWayRoundInAnySlotAndSceneAndTheCarrierIsLoadedOnce) {
    Plugin& plugin = start({{"CULLING"}}, SceneWriter().header().camera(LookAt({500, 0, 0}, {})));
    tag(7, {.text = "L", .font = kSansFont, .textSize = 16});
    EXPECT_TRUE(ShowsAnUprightL(plugin.picture()));

    // Drawing has converted the carrier's records; reading the file again would undo that.
    const StreamBuffer& carrier = plugin.state().toolStreams[22];
    tag(7, {.text = "again"});
    EXPECT_TRUE(CompleteRecordAt(carrier, 0)->control & kRecordConverted);
    // Slot 7 is carried by stream 22; a second load into the next stream would show here.
    EXPECT_EQ(plugin.state().toolStreams[23].length, 0u);

    // The slots run from 0 to 7. "again" has the default size and leaves no ink, so any ink would
    // come from these two.
    for (const int slot : {-1, 8}) tag(slot, {.text = "nowhere", .textSize = 16});
    EXPECT_EQ(plugin.picture().bounds(), Box{});
}

TEST_F(Annotations, TakeTheirFontStyleAndColour) {
    Plugin& plugin = start();
    std::vector<Picture> fonts;
    for (const int font : {0, 1, 2, 4, -1}) fonts.push_back(draw(plugin, {.text = "H", .font = font, .textSize = 16}));
    EXPECT_TRUE(fonts[0] != fonts[1] && fonts[1] != fonts[2] && fonts[2] != fonts[0]);
    // There are three fonts. Font 4 counts round to 1, but -1 gives 0 and not the last.
    EXPECT_EQ(fonts[3], fonts[1]);
    EXPECT_EQ(fonts[4], fonts[0]);
    EXPECT_GT(fonts[1].count(kInk, 3), 100);

    Annotation label{.text = "H", .font = kSansFont, .textSize = 16, .style = kStyleBold};
    const Box plain = fonts[1].bounds(), bold = draw(plugin, label).bounds();
    // Bold is wider and also lower: a plain letter of 28 by 42 pixels would become about 39 by 30.
    EXPECT_NEAR(bold.width(), plain.width() * 1.4, 2.5);
    EXPECT_NEAR(bold.height(), plain.height() / 1.4, 2.5);

    label.style = 0;
    label.placement = kPlaceTransparent;
    EXPECT_EQ(draw(plugin, label).bounds(), Box{});
    label.style = kStyleOutline;
    const Picture hollow = draw(plugin, label);
    EXPECT_EQ(hollow.pixel(plain.left + 3, plain.bottom - 8), kWhite);
    EXPECT_GT(hollow.count(kBlack, 100), 50);
    EXPECT_NEAR(hollow.bounds().width(), plain.width(), 2);
}

TEST_F(Annotations, KeepSixtyThreeCharacters) {
    Plugin& plugin = start();
    const auto width = [&](size_t length) {
        return draw(plugin, {.text = std::string(length, 'M'), .font = kSansFont, .textSize = 1}).bounds().width();
    };
    // Also shows that 63 letters still fit the view; if the edge cut them off, the equality below
    // would prove nothing.
    EXPECT_LT(width(62), width(63));
    EXPECT_EQ(width(80), width(63));
}

TEST_F(Annotations, GoAtTheFirstPaintAfterTheirLifetime) {
    Plugin& plugin = start();
    // Taken before the label is sent, so the time measured cannot come out shorter than its
    // lifetime. A label that never showed would fail that check too.
    const auto begun = std::chrono::steady_clock::now();
    tag(0, {.text = "brief", .lifetime = 1, .textSize = 8});
    EXPECT_TRUE(WaitUntil([&] {
        // The label goes when the view is painted, so the wait has to ask for paints.
        InvalidateRect(plugin.view(), nullptr, FALSE);
        return plugin.picture().bounds() == Box{};
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::seconds(1));
}

// The quaternions are x, y, z, w, so "0 0 1 0" is a half turn in the plane of the view. One takes
// the label to the other side, upside down; a second, on the tool, brings it back.
TEST_F(Annotations, MoveWithTheSceneOnlyWhenAttachedAndCanKeepFacingTheViewer) {
    const Parameters halfTurn = {{"QUATOBJECT", "0 0 1 0"}};
    Annotation label{.text = "L", .font = kSansFont, .textSize = 16};
    const Picture unmoved = drawAlone(label, {});
    EXPECT_EQ(drawAlone(label, halfTurn), unmoved);

    label.placement = kPlaceAttached;
    const Picture turned = drawAlone(label, halfTurn);
    EXPECT_GT(turned.bounds().left, turned.width / 2);
    EXPECT_FALSE(ShowsAnUprightL(turned));
    // The tool's own move applies within the scene.
    EXPECT_EQ(drawAlone(label, {{"QUATOBJECT", "0 0 1 0"}, {"QUATTOOL", "16 0 0 1 0"}}).bounds(), unmoved.bounds());

    label.placement = kPlaceAttached | kPlaceFrontFaceOnly;
    const SceneWriter rolled = SceneWriter().header().camera({.orientation = {{0, 0, 1}, 2}});
    // Makes up for the tool's scale: 64 * 0.3 = 19.2, near the 16 used above. ShowsAnUprightL
    // needs more than 10 pixels of width.
    label.textSize = 64;
    const Parameters turnedAndShrunk = {
        {"QUATOBJECT", "0 0.259 0 0.966"}, {"QUATTOOL", "16 0 0 0.707 0.707"}, {"SCALETOOL", "16 0.3"}};
    EXPECT_PRED1(ShowsAnUprightL, drawAlone(label, turnedAndShrunk, rolled));
}

TEST_F(Annotations, UseAnotherFontWhenTheirOwnIsMissing) {
    std::filesystem::remove("Plugins/times_new1.glf");
    Plugin& plugin = start();
    const Picture substitute = draw(plugin, {.text = "H", .font = kSerifFont, .textSize = 16});
    // Without this, two empty pictures would pass as equal.
    EXPECT_NE(substitute.bounds(), Box{});
    EXPECT_EQ(substitute, draw(plugin, {.text = "H", .font = kTypewriterFont, .textSize = 16}));
}

}  // namespace
}  // namespace korvala::test
