// Large real pictures as textures: what the readers, the copies on the way to OpenGL and the driver take together stays
// within the budget of one picture.

#include "image/image_reader.h"
#include "instance/instance.h"
#include "scene_writer/scene_writer.h"
#include "support/plugin_test.h"
#include "support/resident.h"

namespace korvala::test {
namespace {

// Beside the budget: the file, which the browser and the plug-in each hold a while, and the window.
constexpr uint64_t kSlack = uint64_t{24} << 20;

class TextureMemory : public PluginTest {
protected:
    Plugin& showSquare(const std::string& name) {
        SceneWriter scene;
        scene.header().orthographicCamera({.heightAngle = 20}).material(Glowing({1, 1, 1}));
        scene.texture(name).rectangle(-6, -6, 6, 6, 0, true);
        return show(ToBytes(scene.bytes()));
    }

    // A gradient from red at the top to blue at the bottom, made by the options.
    void expectWithinBudget(const std::string& options, const std::string& name) {
        const Bytes large = ToBytes(Shell("convert -size " + options + ":-"));
        // The window and its context cost what they cost without the picture.
        serve("small.png", ToBytes(Shell("convert -size 4x4 xc:red png:-")));
        destroy(showSquare("small.png"));

        const uint64_t before = PeakResidentBytes();
        for (const char* config : {"", "useOpenglTextureObject: 0\nuseExtTextureObject: 0\n"}) {
            SCOPED_TRACE(config);
            configure(config);
            serve(name, large);
            Plugin& plugin = showSquare(name);
            const Picture picture = plugin.picture();
            EXPECT_GT(picture.pixel(100, 60).red, picture.pixel(100, 140).red + 40);
            EXPECT_LT(picture.pixel(100, 60).blue + 40, picture.pixel(100, 140).blue);
            destroy(plugin);
        }
        EXPECT_LE(PeakResidentBytes() - before, kImageBudget + kSlack);
    }
};

TEST_F(TextureMemory, OfAProgressiveJpegKeepsToThePictureBudget) {
    expectWithinBudget("6000x6000 gradient:red-blue -sampling-factor 2x2 -quality 85 -interlace JPEG jpeg",
                       "large.jpg");
}

TEST_F(TextureMemory, OfAJpegKeepsToThePictureBudget) {
    expectWithinBudget("8000x8000 gradient:red-blue -quality 90 jpeg", "large.jpg");
}

TEST_F(TextureMemory, OfAPngKeepsToThePictureBudget) {
    expectWithinBudget("9000x7000 gradient:red-blue png", "large.png");
}

TEST_F(TextureMemory, OfAnRgbTiffKeepsToThePictureBudget) {
    expectWithinBudget("8000x8000 gradient:red-blue -depth 8 -type TrueColor -compress LZW tiff", "large.tif");
}

}  // namespace
}  // namespace korvala::test
