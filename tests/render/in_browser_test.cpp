// The renderer as a page sees it: scenes that arrive bit by bit, their textures and hyperlinks, and the samples.

#include "support/input.h"
#include "support/plugin_test.h"
#include "support/renderer_test.h"
#include "support/stereo_driver.h"

namespace korvala::test {
namespace {

using browser::Request;
using testing::ElementsAre;
using testing::IsEmpty;

using Arriving = PluginTest;

TEST_F(Arriving, RecordsAreAddedToThePictureAsTheyComeWhole) {
    SceneWriter scene = Stage();
    scene.background({0, 0, 1}).material(Glowing({1, 0, 0})).matrix(Placement({1, 0, 0})).rectangle(-6, 0, -4, 2);
    // Offsets into the bytes: the first cut falls 20 bytes into the second rectangle, the second
    // cut 3 bytes into the third. A rectangle that is cut must stay out of the picture until its
    // remaining bytes come.
    const size_t firstCut = scene.rectangle(0, 0, 1, 2).lastRecord() + 20;
    const size_t secondCut = scene.camera().rectangle(3, 0, 4, 2).lastRecord() + 3;
    const std::string_view bytes = scene.bytes();

    Plugin& plugin = embed();
    const auto stream = plugin.open("scene.qsf", static_cast<uint32_t>(bytes.size()));
    stream->write(bytes.substr(0, firstCut));
    // The matrix moves everything by 1 in x, so the rectangle from -6 to -4 appears from -5 to -3.
    EXPECT_EQ(plugin.picture().bounds(kBlue), OnStage(-5, 0, -3, 2));
    stream->write(bytes.substr(firstCut, secondCut - firstCut));
    EXPECT_EQ(plugin.picture().bounds(kBlue), OnStage(-5, 0, 2, 2));
    stream->write(bytes.substr(secondCut));
    stream->finish();

    const Picture grown = plugin.picture();
    EXPECT_EQ(grown.bounds(kBlue), OnStage(-5, 0, 5, 2));
    // The three rectangles cover 4 + 2 + 2 = 8 square units, and a unit is 10 pixels wide and
    // high, which gives 800 pixels. Each rectangle is two triangles, hence the 6 primitives below.
    EXPECT_EQ(grown.count(kRed), 4 * 200);
    EXPECT_EQ(plugin.state().mainWndProp.primitiveCount, 6) << "no record was drawn twice";
    EXPECT_EQ(plugin.state().cameraCount, 2);
    // A repaint draws the scene anew from its records, and has to match what was added piece by
    // piece.
    InvalidateRect(plugin.view(), nullptr, FALSE);
    EXPECT_EQ(plugin.picture(), grown);
}

TEST_F(Arriving, EveryWayOfBufferingEndsWithTheWholeScene) {
    const std::string bytes = Stage().material(Glowing({1, 0, 0})).rectangle(-2, 0, 0, 2).rectangle(0, 0, 2, 2).bytes();
    const std::pair<const char*, Parameters> ways[] = {{"progressiveForeground: 0\n", {}},
                                                       {"progressiveForeground: 1\n", {{"NOPROGRESSIVE"}}},
                                                       {"", {{"SINGLEBUFFER"}}},
                                                       {"useDisplayList: 1\n", {}},
                                                       {"useDisplayList: 2\n", {}}};
    for (const auto& [configuration, parameters] : ways) {
        configure(configuration);
        Plugin& plugin = embed(parameters);
        const auto stream = plugin.open("scene.qsf");
        // Holds back the last byte, so that the second rectangle is still incomplete when the
        // plugin settles. Each way of buffering then has to add it to a picture that has already
        // been shown.
        stream->write(bytes.substr(0, bytes.size() - 1));
        plugin.settle();
        stream->write(bytes.substr(bytes.size() - 1));
        stream->finish();
        EXPECT_EQ(plugin.picture().bounds(), OnStage(-2, 0, 2, 2)) << configuration;
    }
}

TEST_F(Arriving, ATextureIsAskedForOnceAndShowsWhenItHasCome) {
    serve("wall.png", Shell("convert -size 4x4 xc:lime PNG24:-"));
    SceneWriter scene = Stage();
    // Neither live video nor a script is anything to fetch.
    scene.texture("divo:").texture(" Java\tScript:alert(1)");
    // The material glows white, so the texture's lime comes through unchanged as green.
    scene.texture("wall.png").material(Glowing({1, 1, 1})).rectangle(-2, -2, 2, 2, 0, true);
    for (const char* configuration : {"", "useDisplayList: 1\n", "useDisplayList: 2\n"}) {
        configure(configuration);
        // The requests are cleared for each configuration, but the statuses are not, which is why
        // the message is expected three times at the end.
        requests.clear();
        Plugin& plugin = show(scene.bytes());
        EXPECT_EQ(plugin.picture().center(), kGreen) << configuration;
        // The list must match exactly, so a request for the video or the script would fail here.
        // The script is written with a leading space, a tab and mixed case, none of which may hide
        // it.
        EXPECT_THAT(requests, ElementsAre(Request{UrlOf("wall.png")}));
        EXPECT_THAT(menu(plugin).at({"Info", "1 texture image"}).texts(), ElementsAre("wall.png: 4x4 RGB PNG"))
            << "neither the look-up tables nor the video are images of the document";
    }
    EXPECT_THAT(statuses, testing::Contains("Loading texture wall.png").Times(3));
}

TEST_F(Arriving, ATextureThatComesUnderAnotherUrlIsNotTakenForTheDocument) {
    // Keeps the browser's own answer back, so that the stream made by hand below is the one that
    // brings the texture.
    hold("wall.png");
    Plugin& plugin =
        show(Stage().texture("wall.png").material(Glowing({1, 1, 1})).rectangle(-2, -2, 2, 2, 0, true).bytes());
    plugin.settle();
    // The address of the texture's name serves as the notify data. It ties the stream to the
    // texture when the URL no longer matches. The look-up tables take the first slots, so the
    // first texture of the document comes right after them.
    void* const notifyData = plugin.state().textures[kLookupTextureCount].name.data();
    browser::Stream(plugin, UrlOf("moved?id=7"), "image/png", 0, notifyData)
        .write(Shell("convert -size 4x4 xc:lime PNG24:-"));
    const Picture picture = plugin.picture();
    // Had the stream been taken for a new document, the rectangle would be gone from the picture.
    EXPECT_EQ(picture.bounds(), OnStage(-2, -2, 2, 2));
    EXPECT_EQ(picture.center(), kGreen);
}

class Picking : public PluginTest {
protected:
    // Settles first and then clears the list, so that the result holds just the requests that this
    // click causes. A link has to be followed by the time the button is released, since nothing
    // waits after that.
    std::vector<Request> click(Plugin& plugin, POINT at) {
        plugin.settle();
        requests.clear();
        PressButton(plugin.view(), at);
        ReleaseButton(plugin.view(), at);
        return requests;
    }
};

TEST_F(Picking, FollowsTheNearestAnchorUnderThePointer) {
    SceneWriter scene = Stage();
    // Starts with an end that has no beginning, which must not upset the anchors after it.
    scene.endAnchor().beginAnchor("far.html").rectangle(-8, 2, 8, 8).endAnchor();
    scene.beginAnchor("near.html", "side").rectangle(0, 2, 4, 4, 5).endAnchor();
    scene.beginAnchor("").rectangle(-8, -8, -2, -2).endAnchor().rectangle(2, -8, 8, -2);
    Plugin& plugin = show(scene.bytes(), {{"NAVIGATION", "PICK"}, {"TARGET", "main"}});
    const Picture before = plugin.picture();

    // With 10 pixels to a unit and the origin at (100, 100), this point is near x = -5, y = 4,
    // where only the far rectangle lies. The second point is near x = 3, where the near one covers
    // it at z = 5. An anchor's own target, side, wins over the page's, main.
    EXPECT_THAT(click(plugin, {50, 60}), ElementsAre(Request{UrlOf("far.html"), "main"}));
    EXPECT_THAT(click(plugin, {130, 60}), ElementsAre(Request{UrlOf("near.html"), "side"}));
    // These hit a shape whose anchor gives no request, a shape drawn after its anchor has ended,
    // and the background.
    for (const POINT elsewhere : {POINT{50, 150}, {150, 150}, {100, 100}})
        EXPECT_THAT(click(plugin, elsewhere), IsEmpty());
    // Looking for the anchor must leave nothing behind that changes the next drawing.
    InvalidateRect(plugin.view(), nullptr, FALSE);
    EXPECT_EQ(plugin.picture(), before);
}

TEST_F(Picking, FindsEveryKindOfShapeAllOver) {
    const SceneWriter shapes[] = {SceneWriter().sphere(4), SceneWriter().cone(4, 8), SceneWriter().cylinder(4, 8),
                                  SceneWriter().matrix(Placement({}, {{0, 1, 0}, kQuarterTurn})).sphere(4)};
    for (const SceneWriter& shape : shapes) {
        Plugin& plugin = show(Stage().beginAnchor("a.html").append(shape).bytes(), {{"NAVIGATION", "PICK"}});
        // The outer points lie below the centre because the cone narrows upwards. At y = -2 its
        // radius is 3 and x = 2.2 is inside; at y = 2 the radius is 1 and the click would miss.
        for (const POINT on : {POINT{100, 100}, {78, 120}, {122, 120}}) EXPECT_EQ(click(plugin, on).size(), 1u);
    }
}

// The middle of each half of the full-screen window, and a corner that both miss, as fractions of its size.
struct SplitPoints {
    const char* dualHead;
    std::array<std::pair<double, double>, 3> points;
};

TEST_F(Picking, FindsAnAnchorInEitherHalfOfASplitView) {
    // With 1 the halves lie one above the other, with 2 side by side. The corner comes last in
    // both lists, as a click that misses follows no link.
    constexpr SplitPoints kSplits[] = {{"1", {{{0.5, 0.25}, {0.5, 0.75}, {0, 0}}}},
                                       {"2", {{{0.25, 0.5}, {0.75, 0.5}, {0, 0}}}}};
    // The split view wants a driver with stereo buffers, or the menu greys it.
    module();
    InstallStereoDriver({.quadBuffer = true});
    for (const SplitPoints& split : kSplits) {
        configure(std::string("dualHead: ") + split.dualHead + "\n");
        Plugin& plugin = show(Stage().beginAnchor("a.html").rectangle(-4, -4, 4, 4).bytes(), {{"NAVIGATION", "PICK"}});
        // Following a link ends the split view, as it ends full screen.
        for (const auto& [across, down] : split.points) {
            choose(plugin, {"Display", "Dual Wall Stereo"});
            RECT client{};
            GetClientRect(plugin.view(), &client);
            ASSERT_GT(client.right, kDefaultSize) << "no full-screen window";
            // Keeps the corner at least 5 pixels inside the window. In a window of 1920 by 1080,
            // {0.25, 0.5} becomes (480, 540).
            const POINT point{std::max(5, static_cast<int>(across * client.right)),
                              std::max(5, static_cast<int>(down * client.bottom))};
            EXPECT_EQ(click(plugin, point).size(), across == 0 ? 0u : 1u) << split.dualHead;
        }
        destroy(plugin);
    }
}

TEST_F(Picking, FindsNothingBeyondItsTables) {
    SceneWriter scene = Stage();
    // So many anchors on one spot give more hits than can be kept, and the click then finds
    // nothing rather than some arbitrary link.
    for (int i = 0; i < 300; ++i) scene.beginAnchor("pile.html").rectangle(-8, -2, -4, 2).endAnchor();
    // Brings the number of anchors to 4999. The one named last.html is therefore number 5000 and
    // still found, while late.html is number 5001 and is not.
    for (int i = 300; i < 4999; ++i) scene.beginAnchor("unseen.html").endAnchor();
    scene.beginAnchor("last.html").rectangle(-2, -2, 2, 2).endAnchor().beginAnchor("late.html").rectangle(4, -2, 8, 2);
    Plugin& plugin = show(scene.bytes(), {{"NAVIGATION", "PICK"}});
    EXPECT_THAT(click(plugin, {40, 100}), IsEmpty());
    // Without a TARGET parameter the link goes to _self. It also shows that the overflow of the
    // click before has no after-effect.
    EXPECT_THAT(click(plugin, {100, 100}), ElementsAre(Request{UrlOf("last.html"), "_self"}));
    EXPECT_THAT(click(plugin, {160, 100}), IsEmpty());
}

using Samples = PluginTest;

TEST_F(Samples, ShowSomethingAndTogetherUseEveryRecordThatDraws) {
    serve("terrain.rgb", ReadBytes("samples/terrain.rgb"));
    std::set<int> used;
    for (const std::string name : {"molecule", "terrain", "flow"}) {
        Plugin& plugin = show(ReadBytes("samples/" + name + ".qsf"));
        const Picture picture = plugin.picture();
        // Takes the corner pixel for the background, which may fill less than 36000 of the 40000
        // pixels.
        EXPECT_LT(picture.count(picture.pixel(0, 0)), 200 * 200 * 9 / 10) << name;
        for (int type = 0; type < kRecordTypeCount; ++type) {
            if (plugin.state().mainWndProp.recordStats[type].primitives > 0) used.insert(type);
        }
    }
    // A set iterates in ascending order, so the types can be listed that way. The list has to
    // change when a sample starts or stops using a type.
    EXPECT_THAT(used, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 23));
}

}  // namespace
}  // namespace korvala::test
