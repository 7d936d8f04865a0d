// All the pictures of a process share one total of memory beside the budget of each. Files of a few bytes that claim
// huge pictures fill it and no more, the scene draws on without the pictures beyond it, and a picture that goes gives
// its part back.

#include <tiff.h>

#include "image/image_files.h"
#include "instance/instance.h"
#include "instance/picture_total.h"
#include "scene_writer/scene_writer.h"
#include "support/plugin_test.h"
#include "support/resident.h"

namespace korvala::test {
namespace {

using testing::Each;

constexpr uint64_t kMegabyte = 1 << 20;
// What the process may take beside the total: the window, its context and the files.
constexpr uint64_t kSlack = 24 * kMegabyte;

// A header alone, which claims a picture that nearly fills the budget of one.
constexpr uint16_t kClaimedSide = 8000, kClaimedChannels = 4;
constexpr uint64_t kClaimedBytes = uint64_t{kClaimedSide} * kClaimedSide * kClaimedChannels;
// All that fit in the total at once.
constexpr int kThatFit = static_cast<int>(kPictureTotal / kClaimedBytes);

Bytes LyingSgi() {
    return HandMadeSgi(kSgiVerbatim, 1, 3, kClaimedSide, kClaimedSide, kClaimedChannels, {});
}

// Each reader's lying files. A TIFF is decoded into a raster of a word a pixel and then keeps three bytes of it, so
// the pictures that fit are those that leave room for one more raster.
struct LyingFile {
    const char* extension;
    Bytes file;
    uint64_t decodedBytes, keptBytes;
    const char* box;  // what each picture that is read says of its missing rows

    int thatFit() const { return static_cast<int>(1 + (kPictureTotal - decodedBytes) / keptBytes); }
};

LyingFile LyingSgiFile() {
    return {"rgb", LyingSgi(), kClaimedBytes, kClaimedBytes,
            "getrow: unexpected end of file\nRows 0, 1, 2, 3 and 7996 more could not be read.\n"};
}

LyingFile LyingTiffFile() {
    constexpr uint64_t kRgbBytes = kClaimedBytes / kClaimedChannels * 3;
    return {"tif", TiffWithFirstBlockOnly(kClaimedSide, kClaimedSide, PHOTOMETRIC_RGB, 3, {}), kClaimedBytes, kRgbBytes,
            nullptr};
}

class PictureTotal : public PluginTest {
protected:
    // Green squares, each textured with its own file, in rows of eight.
    Plugin& showPictures(const std::vector<std::string>& names) {
        SceneWriter scene;
        scene.header().orthographicCamera({.heightAngle = 20}).material(Glowing({0, 1, 0}));
        for (size_t i = 0; i < names.size(); ++i) {
            const float left = -10 + 2.5f * (i % 8), bottom = 7.5f - 2.5f * (i / 8);
            scene.texture(names[i]).rectangle(left, bottom, left + 2, bottom + 2, 0, true);
        }
        return show(ToBytes(scene.bytes()));
    }

    std::vector<std::string> serveMany(int count, const std::string& extension, const Bytes& file) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back(Format("picture%d.%s", i, extension.c_str()));
            serve(names.back(), file);
        }
        return names;
    }

    // Twelve of them as the textures of one scene, then as many as fit in another instance after the first has gone.
    void holdsAndGivesBack(const LyingFile& lying) {
        constexpr int kFiles = 12;
        // The window and its context cost what they cost without the pictures.
        serve("small.png", ToBytes(Shell("convert -size 4x4 xc:red png:-")));
        destroy(showPictures({"small.png"}));
        const uint64_t before = PeakResidentBytes();
        Plugin& plugin = showPictures(serveMany(kFiles, lying.extension, lying.file));
        EXPECT_GT(plugin.picture().count(kGreen), 0) << "the scene draws on";
        EXPECT_LE(PeakResidentBytes() - before, kPictureTotal + kSlack);

        EXPECT_EQ(Decoded(plugin), lying.thatFit());
        EXPECT_EQ(leftOut(), kFiles - lying.thatFit());
        EXPECT_THAT(statuses, testing::Contains(Format("Picture left out: all pictures together may take %u MB",
                                                       static_cast<unsigned>(kPictureTotal / kMegabyte))));
        const std::vector<MessageBoxText> boxes = prompts.takeBoxes();
        EXPECT_LE(boxes.size(), size_t(lying.thatFit())) << "at most one for each picture that is read";
        if (lying.box) {
            EXPECT_EQ(boxes.size(), size_t(lying.thatFit())) << "one for each picture that is read";
            EXPECT_THAT(boxes, Each(testing::Field(&MessageBoxText::text, lying.box)));
        }

        destroy(plugin);
        statuses.clear();
        Plugin& again = showPictures(serveMany(lying.thatFit(), lying.extension, lying.file));
        again.settle();
        EXPECT_EQ(Decoded(again), lying.thatFit());
        EXPECT_EQ(leftOut(), 0);
        prompts.takeBoxes();
    }

    // Of the textures that came as files, beside the lookup textures.
    static int Decoded(Plugin& plugin) {
        int decoded = 0;
        for (const TextureRecord& texture : plugin.state().textures) decoded += texture.image.pixels && texture.length;
        return decoded;
    }

    int leftOut() const {
        return static_cast<int>(std::ranges::count_if(
            statuses, [](const std::string& status) { return status.find("Picture left out") == 0; }));
    }
};

// Each in a process of its own, whose peak resident memory is its own.
TEST_F(PictureTotal, HoldsLyingSgiFilesOfOneSceneAndComesBackWhenTheyGo) {
    holdsAndGivesBack(LyingSgiFile());
}

TEST_F(PictureTotal, HoldsLyingTiffFilesOfOneSceneAndComesBackWhenTheyGo) {
    holdsAndGivesBack(LyingTiffFile());
}

TEST_F(PictureTotal, ComesBackAsAStillImageGoes) {
    for (int i = 0; i <= kThatFit; ++i) destroy(show(LyingSgi(), {}, "image/rgb"));
    Plugin& plugin = show(LyingSgi(), {}, "image/rgb");
    for (int i = 0; i <= kThatFit; ++i) plugin.open("image.rgb")->write(LyingSgi());
    plugin.settle();
    EXPECT_TRUE(plugin.state().stillImage.pixels);
    EXPECT_EQ(leftOut(), 0);
    EXPECT_EQ(prompts.takeBoxes().size(), 2 * size_t{kThatFit} + 3);
}

// Dozens of textures of a few megabytes each are far from the total.
TEST_F(PictureTotal, LetsAnOrdinarySceneShowAllItsTextures) {
    constexpr int kTextures = 40;
    const Bytes photo = ToBytes(Shell("convert -size 1024x1024 gradient:lime-black -quality 90 jpeg:-"));
    Plugin& plugin = showPictures(serveMany(kTextures, "jpg", photo));
    const Picture picture = plugin.picture();
    EXPECT_EQ(Decoded(plugin), kTextures);
    EXPECT_EQ(leftOut(), 0);
    for (int i = 0; i < kTextures; ++i) {
        SCOPED_TRACE(i);
        const TextureRecord& texture = plugin.state().textures[kLookupTextureCount + i];
        EXPECT_TRUE(texture.loaded);
        EXPECT_GT(texture.copies.bytes(), 0u) << "OpenGL holds its image";
    }
    EXPECT_GT(picture.count(kGreen, 40), 0);
}

}  // namespace
}  // namespace korvala::test
