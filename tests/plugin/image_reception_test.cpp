// Image files on their way from the browser to the screen, as still images and as textures.

#include <cmath>

#include "image/image_reader.h"
#include "instance/instance.h"
#include "instance/text.h"
#include "scene_writer/scene_writer.h"
#include "support/command_line.h"
#include "support/plugin_test.h"
#include "support/resident.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;

constexpr Pixel kYellow{255, 255, 0};
// JPEG is lossy, so even a flat colour may come back slightly changed. The helper that compares
// the quarters allows this for the other formats too.
constexpr int kJpegTolerance = 6;
// Each name is used as convert's output format, as the name a texture is served under and, except
// for sgi, as the MIME subtype.
constexpr const char* kFormats[] = {"jpeg", "png", "tiff", "sgi"};

// 66 x 64, red and green above blue and yellow. Its rows are no whole number of words.
Bytes Quarters(const std::string& format, const std::string& options = "") {
    // The options come after the quarters have been joined, so -flip turns the whole picture and
    // not each tile. A row takes 66 * 3 = 198 bytes, two more than a multiple of 4.
    Shell(
        "convert -size 33x32 '(' xc:red xc:lime +append ')' '(' xc:blue xc:yellow +append ')' -append -depth 8 "
        "-type TrueColor " +
        options + " " + format + ":image");
    return ReadBytes("image");
}

void ExpectQuartersAround(const Picture& picture, int x, int y) {
    // Far enough from the centre to miss the seams, where JPEG and texture filtering mix the
    // colours, and still inside a quarter, which is 33 x 32 pixels in a still image and 30 x 30 in
    // a texture square.
    constexpr int kAside = 15;
    EXPECT_THAT(picture.pixel(x - kAside, y - kAside), IsNear(kRed, kJpegTolerance));
    EXPECT_THAT(picture.pixel(x + kAside, y - kAside), IsNear(kGreen, kJpegTolerance));
    EXPECT_THAT(picture.pixel(x - kAside, y + kAside), IsNear(kBlue, kJpegTolerance));
    EXPECT_THAT(picture.pixel(x + kAside, y + kAside), IsNear(kYellow, kJpegTolerance));
}

Bytes BrokenSgi() {
    Bytes file = Quarters("sgi");
    // An SGI header alone takes 512 bytes. The size fields at its start survive the cut, but no
    // row of pixels does.
    file.resize(100);
    return file;
}

using StillImages = PluginTest;

TEST_F(StillImages, AreCentredAndUprightInEveryFormat) {
    for (const std::string format : kFormats) {
        SCOPED_TRACE(format);
        Plugin& plugin = show(Quarters(format), {}, "image/" + std::string(format == "sgi" ? "rgb" : format));
        const Picture picture = plugin.picture();
        // In the window of 200 x 200 the image starts at (200 - 66) / 2 = 67 and (200 - 64) / 2 =
        // 68. The right and bottom edges are exclusive.
        EXPECT_EQ(picture.bounds(), (Box{67, 68, 133, 132}));
        ExpectQuartersAround(picture, 100, 100);
        destroy(plugin);
    }
    EXPECT_THAT(statuses, testing::IsSupersetOf({"66x64 Color JPEG", "66x64 RGB TIFF", "66x64 RGB SGI"}));
}

TEST_F(StillImages, ArePannedAndScaledOutOfTheWindow) {
    const struct {
        // A pan of 1 is the window's whole side, whatever the scale, and positive y goes up. So
        // -0.55 moves the image 110 pixels to the left: its box from 67 to 133 becomes -43 to 23,
        // of which 0 to 23 is visible.
        float scale, panX, panY;
        Box shown;
        Pixel topLeft, bottomRight;
    } cases[] = {
        {2, 0, 0, {34, 36, 166, 164}, kRed, kYellow},
        {1, -0.55f, 0, {0, 68, 23, 132}, kGreen, kYellow},
        {1, 0, -0.55f, {67, 178, 133, 200}, kRed, kGreen},
        {1, 0.55f, 0.55f, {177, 0, 200, 22}, kBlue, kBlue},
        {2, -0.6f, -0.6f, {0, 156, 46, 200}, kGreen, kGreen},
        {40, 0, 0, {0, 0, 200, 200}, kRed, kYellow},
        // A negative scale turns the image half round where it stands.
        {-1, 0, 0, {67, 68, 133, 132}, kYellow, kRed},
        {-1, -0.55f, 0, {0, 68, 23, 132}, kBlue, kRed},
        {-2, -0.6f, -0.6f, {0, 156, 46, 200}, kBlue, kBlue},
        {-40, 0, 0, {0, 0, 200, 200}, kYellow, kRed},
        {1, -3, 0, {}},
        {1, 0, 1e30f, {}},
        {0, 0, 0, {}},
    };
    Plugin& plugin = show(Quarters("png"), {}, "image/png");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " at " << c.panX << ", " << c.panY);
        // Nine significant digits carry a float through text unchanged. Every case sets both scale
        // and pan, so nothing remains of the case before.
        ASSERT_EQ(RunLine(module(), Format("scale object %.9g", c.scale)).result, 0);
        ASSERT_EQ(RunLine(module(), Format("translate object %.9g %.9g 0", c.panX, c.panY)).result, 0);
        const Picture picture = plugin.picture();
        const Box shown = picture.bounds();
        // The pixel that an edge cuts may be shown whole.
        const float pixel = std::abs(c.scale);
        EXPECT_NEAR(shown.left, c.shown.left, pixel);
        EXPECT_NEAR(shown.top, c.shown.top, pixel);
        EXPECT_NEAR(shown.right, c.shown.right, pixel);
        EXPECT_NEAR(shown.bottom, c.shown.bottom, pixel);
        // An empty box has no corner pixels to read.
        if (shown == Box{}) continue;
        EXPECT_EQ(picture.pixel(shown.left, shown.top), c.topLeft);
        EXPECT_EQ(picture.pixel(shown.right - 1, shown.bottom - 1), c.bottomRight);
    }
}

TEST_F(StillImages, FollowTheColourManagementSetting) {
    // The pixels stay red; only the attached profile says that red and green are swapped. With
    // colour management the top left quarter therefore appears green, and without it exactly red.
    const Bytes file = Quarters("tiff", "-profile /usr/share/color/icc/colord/SwappedRedAndGreen.icc");
    EXPECT_THAT(show(file, {}, "image/tiff").picture().pixel(80, 80), IsNear(kGreen, 8));
    configure("useCMS: 0\n");
    EXPECT_EQ(show(file, {}, "image/tiff").picture().pixel(80, 80), kRed);
}

TEST_F(StillImages, ThatAreBrokenShowTheirReadersBox) {
    EXPECT_FALSE(show(BrokenSgi(), {}, "image/rgb").state().stillImage.pixels);
    Shell("convert xc:red -colorspace Lab tiff:image");
    EXPECT_FALSE(show(ReadBytes("image"), {}, "image/tiff").state().stillImage.pixels);
    // Taken once after both files, so the order of the boxes counts too. The 8 is TIFF's code for
    // CIE L*a*b*.
    EXPECT_THAT(prompts.takeBoxes(),
                ElementsAre(MessageBoxText{"Korvala: ReadImage", "getrow: unexpected end of file\n"},
                            MessageBoxText{" Error", "Sorry, can not handle image with PhotometricInterpretation=8"}));
}

class TextureFiles : public PluginTest {
protected:
    // Squares of 60 pixels, side by side from the window's middle to the right.
    Plugin& showSquares(std::initializer_list<const char*> textures) {
        SceneWriter scene;
        // The 200 pixels of the window show 20 units, so a side of 6 units is 60 pixels and the
        // first square covers 70 to 130. The window ends at 10 units: a third square is cut by its
        // edge and later ones lie outside.
        scene.header().orthographicCamera({.heightAngle = 20}).material(Glowing({1, 1, 1}));
        float left = -3;
        for (const char* name : textures) {
            scene.texture(name).rectangle(left, -3, left + 6, 3, 0, true);
            left += 6;
        }
        return show(ToBytes(scene.bytes()));
    }
};

TEST_F(TextureFiles, AppearUprightInEveryFormat) {
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        serve(format, Quarters(format));
        Plugin& plugin = showSquares({format});
        ExpectQuartersAround(plugin.picture(), 100, 100);
        destroy(plugin);
    }
}

TEST_F(TextureFiles, AppearThoughOthersFail) {
    serve("good.png", Quarters("png"));
    serve("broken.rgb", BrokenSgi());
    serve("unknown.gif", ToBytes("GIF89a"));
    serve("empty.png", {});
    hold("late.png");
    Plugin& plugin = showSquares({"good.png", "broken.rgb", "unknown.gif", "empty.png", "missing.png", "late.png"});
    // While late.png is outstanding, even the good texture is not on the screen. Its answer,
    // although no image, lets the others appear.
    EXPECT_EQ(plugin.picture().count(kRed), 0) << "one paint serves them all";
    EXPECT_EQ(prompts.takeBoxes().size(), 2u);

    plugin.open("late.png")->write(ToBytes("no image"));
    ExpectQuartersAround(plugin.picture(), 100, 100);
}

TEST_F(TextureFiles, ReachACompiledSceneAndCanBeReplaced) {
    for (const char* config :
         {"useDisplayList: 1\n", "useDisplayList: 2\nuseOpenglTextureObject: 0\nuseExtTextureObject: 0\n"}) {
        SCOPED_TRACE(config);
        configure(config);
        hold("wall.png");
        Plugin& plugin = showSquares({"wall.png"});
        plugin.settle();
        // The display list is valid before the picture has come, so the picture must find its way
        // into a scene that is already compiled.
        ASSERT_TRUE(plugin.state().displayListValid);

        // Flipped, the file has blue at the top left, where the second one has red, so the two
        // deliveries cannot be mistaken for each other.
        plugin.open("wall.png")->write(Quarters("png", "-flip"));
        EXPECT_EQ(plugin.picture().pixel(85, 85), kBlue);
        plugin.open("wall.png")->write(Quarters("png"));
        ExpectQuartersAround(plugin.picture(), 100, 100);
        destroy(plugin);
    }
}

// On its way to OpenGL a picture is copied at its texture's size, into the driver and into the smaller levels of its
// mipmap: those copies fit in what its pixels leave of the picture budget.
TEST_F(TextureFiles, CostNoMoreThanTheirPictureBudget) {
    Shell("convert -size 8000x6000 gradient:red-blue -quality 50 jpeg:image");  // 144 MB of pixels
    const Bytes large = ReadBytes("image");
    // The window and its context cost what they cost without the picture.
    serve("small.png", Quarters("png"));
    destroy(showSquares({"small.png"}));

    // The peak never falls, so one comparison at the end covers every configuration, including
    // copies that were freed long before.
    const uint64_t before = PeakResidentBytes();
    for (const char* config :
         {"useMipMap: 1\n", "useMipMap: 0\n", "useMipMap: 0\nmaxTextureWidth: 8192\nmaxTextureHeight: 8192\n",
          "useOpenglTextureObject: 0\nuseExtTextureObject: 0\n"}) {
        SCOPED_TRACE(config);
        configure(config);
        serve("large.jpg", large);
        Plugin& plugin = showSquares({"large.jpg"});
        const Picture picture = plugin.picture();
        // The gradient runs from red at the top to blue at the bottom, and the two points lie 5
        // pixels inside the square's upper and lower edges. This shows that the picture was really
        // drawn, and upright, and not dropped to save memory.
        EXPECT_GT(picture.pixel(100, 75).red, picture.pixel(100, 125).red + 40);
        EXPECT_LT(picture.pixel(100, 75).blue + 40, picture.pixel(100, 125).blue);
        destroy(plugin);
    }
    // Beside the file, which the browser and the plug-in each hold a while.
    constexpr uint64_t kSlack = uint64_t{16} << 20;
    EXPECT_LE(PeakResidentBytes() - before, kImageBudget + 2 * large.size() + kSlack);
}

}  // namespace
}  // namespace korvala::test
