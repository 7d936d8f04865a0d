// Files that other programs wrote, sound and damaged, in all four formats.

#include <gmock/gmock.h>

#include <random>

#include "image/image_files.h"

namespace korvala::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

struct OutsideFile {
    std::string command;
    std::string kind;  // the description after the size
    int components;
    std::string options = "";  // what makes ImageMagick's pixels ours
    int tolerance = 0;
};

void ExpectDecodedAsOutside(std::initializer_list<OutsideFile> files) {
    for (const OutsideFile& file : files) {
        SCOPED_TRACE(file.command);
        const auto [image, messages] = Read(Made(file.command));
        EXPECT_EQ(image.info, "37x35 " + file.kind);
        EXPECT_EQ(image.components, file.components);
        EXPECT_LE(DistanceFromOutside(image, "image", file.options), file.tolerance);
        // The PNG reader leaves the status line empty; the others report the picture's description
        // there, and nothing else.
        EXPECT_EQ(messages.statuses, file.kind.ends_with("PNG") ? std::vector<std::string>() : std::vector{image.info});
        EXPECT_THAT(messages.boxes, IsEmpty());
    }
}

const std::string kGreyPhoto = kPhoto + "-colorspace Gray ";

TEST(ImageReaders, DecodeJpeg) {
    ExpectDecodedAsOutside({
        {kPhoto + "-sampling-factor 2x2 jpeg:image", "Color JPEG", 3},
        {kPhoto + "-interlace JPEG -set comment skipped jpeg:image", "Color JPEG", 3},
        {kGreyPhoto + "jpeg:image", "Greyscale JPEG", 1},
    });
}

TEST(ImageReaders, DecodePng) {
    // kPhoto without its -strip, which would also drop the background and gamma chunks that the
    // last two cases are about.
    const std::string withChunks = "convert rose: -resize '37x35!' -depth 8 ";
    // Grey and palette PNGs without alpha come out with three components. A file that names a
    // background is laid over it and loses its alpha, so it counts as RGB. In the gamma case
    // linear levels are brought to a screen of 2.2: 128 becomes 255 * (128 / 255) ^ (1 / 2.2),
    // about 186.
    ExpectDecodedAsOutside({
        {kPhoto + "png24:image", "RGB PNG", 3},
        {kPhoto + "-interlace PNG png48:image", "RGB PNG", 3, "", 1},
        {kPhoto + "-colors 16 png8:image", "RGB PNG", 3},
        {kGreyPhoto + "-depth 2 png:image", "RGB PNG", 3},
        {kSeeThroughPhoto + "png32:image", "RGBA PNG", 4},
        {kSeeThroughPhoto + "-colorspace Gray png:image", "RGBA PNG", 4},
        {kSeeThroughPhoto + "png8:image", "RGBA PNG", 4},
        {withChunks + "-alpha set -channel A -fx 'i>9' +channel -background '#2080c0' png32:image", "RGB PNG", 3,
         "-background '#2080c0' -alpha remove", 1},
        {withChunks + "-set gamma 1 -define png:include-chunk=none,gAMA png24:image", "RGB PNG", 3,
         "-set colorspace sRGB -gamma 2.2", 1},
    });
}

TEST(ImageReaders, DecodeSgi) {
    // Posterizing leaves long runs of equal levels for the run-length decoder. Alpha stays apart
    // from the colours here: the RGBA case needs no multiplying in the reference, unlike the 8-bit
    // TIFF cases.
    ExpectDecodedAsOutside({
        {kPhoto + "-compress None sgi:image", "RGB SGI", 3},
        {kPhoto + "-posterize 3 -compress RLE sgi:image", "RGB SGI", 3},
        {kSeeThroughPhoto + "-compress RLE sgi:image", "RGBA SGI", 4},
        {kGreyPhoto + "-type Grayscale -compress RLE sgi:image", "Grayscale SGI", 1},
    });
}

TEST(ImageReaders, DecodeTiffOfEveryKind) {
    // 8-bit RGBA TIFFs come out with alpha multiplied into the colours, whether or not the file
    // stores them so, and the reference has to be multiplied likewise.
    const std::string associated = "-define tiff:alpha=associated ", multiplied = "-channel RGB -fx 'u*a' +channel";
    const std::string planes = " tiff:first && tiffcp -p separate first image";
    // The 16-bit RGBA case is expected with its colours unmultiplied and its alpha full. In the
    // last case -delete 0 drops ImageMagick's own decoding of "image", and the file rgb from
    // tiff2rgba becomes the reference.
    ExpectDecodedAsOutside({
        {kPhoto + "-monochrome -compress Group4 tiff:image", "Black/White TIFF", 3},
        {kGreyPhoto + "-depth 2 tiff:image", "Black/White TIFF", 3},
        {kGreyPhoto + "-depth 4 tiff:image", "Black/White TIFF", 3},
        {kPhoto + "-colors 2 -type Palette -depth 1 tiff:image", "Palette TIFF", 3, "", 1},
        {kPhoto + "-colors 4 -type Palette -depth 2 tiff:image", "Palette TIFF", 3, "", 1},
        {kPhoto + "-colors 16 -type Palette -depth 4 tiff:image", "Palette TIFF", 3, "", 1},
        {kPhoto + "-colors 200 -type Palette tiff:image", "Palette TIFF", 3, "", 1},
        {kPhoto + "-depth 16 -blur 1x1 -define tiff:endian=msb tiff:image", "RGB TIFF", 3, "", 1},
        {kPhoto + "-depth 16 -blur 1x1 -interlace Plane tiff:image", "RGB TIFF", 3, "", 1},
        {kSeeThroughPhoto + "tiff:image", "RGBA TIFF", 4, multiplied, 1},
        {kSeeThroughPhoto + planes, "RGBA TIFF", 4, multiplied, 1},
        {kSeeThroughPhoto + associated + "tiff:image", "RGBA TIFF", 4, multiplied, 1},
        {kSeeThroughPhoto + "-depth 16 tiff:image", "RGBA TIFF", 4, "-alpha opaque", 1},
        {kPhoto + "tiff:first && tiffcp -c jpeg -r 16 first image && tiff2rgba -n image rgb", "RGB TIFF", 3,
         "-delete 0 rgb"},
    });
}

TEST(ImageReaders, DecodeTiffInEveryLayout) {
    // ImageMagick writes "first" and tiffcp copies it to "image" in the wanted layout. The 37 x 35
    // pixels leave partial blocks at the edges: tiles of 16 x 16 make 3 x 3, the right ones 5 wide
    // and the lowest 3 high.
    const auto copied = [](const std::string& photo, const std::string& layout) {
        return photo + "tiff:first && tiffcp " + layout + " first image";
    };
    // -B writes big-endian data and -8 a BigTIFF. Orientation 4 stores the bottom row first, which
    // ImageMagick turns upright when told to by -auto-orient.
    ExpectDecodedAsOutside({
        {copied(kPhoto, "-c lzw:2 -r 4"), "RGB TIFF", 3},
        {copied(kPhoto, "-c zip -t -w 16 -l 16 -B"), "RGB TIFF", 3},
        {copied(kPhoto, "-c packbits -p separate -r 8"), "RGB TIFF", 3},
        {copied(kPhoto, "-c none -p separate -t -w 32 -l 48 -8"), "RGB TIFF", 3},
        {copied(kGreyPhoto, "-c lzw -t -w 16 -l 32"), "Black/White TIFF", 3},
        {copied(kPhoto + "-monochrome -depth 1 ", "-c g3 -t -w 16 -l 16"), "Black/White TIFF", 3},
        {copied(kPhoto + "-colors 16 -type Palette -depth 4 ", "-t -w 16 -l 16"), "Palette TIFF", 3, "", 1},
        {copied(kPhoto, "-t -w 16 -l 16") + " && tiffset -s Orientation 4 image", "RGB TIFF", 3, "-auto-orient"},
    });
}

TEST(ImageReaders, ShowAJpegAsFarAsItGoes) {
    Bytes file = Made(kPhoto + "jpeg:image");
    const Bytes whole = PixelsOf(Read(file).image);
    file.resize(file.size() - 100);
    const Bytes part = PixelsOf(Read(file).image);
    ASSERT_EQ(part.size(), whole.size());
    // Rows run from the bottom up, so the second half of the buffer is the top of the picture,
    // decoded before the cut.
    EXPECT_TRUE(std::equal(part.begin() + part.size() / 2, part.end(), whole.begin() + whole.size() / 2));
    EXPECT_NE(part, whole);
}

TEST(ImageReaders, SayWhyAJpegCannotBeRead) {
    const ImageResult cmyk = Read(Made(kPhoto + "-colorspace CMYK jpeg:image"));
    EXPECT_FALSE(cmyk.image.pixels);
    EXPECT_THAT(cmyk.messages.statuses, ElementsAre("37x35 Color JPEG", StartsWith("JPEG: Unsupported color")));

    Bytes file = Made(kPhoto + "jpeg:image");
    const Bytes frameMarker = {0xFF, 0xC0};
    // After the two marker bytes come a length of two and a precision of one, so the height is at
    // 5 and the width at 7. Both become 0xF0F0, 61680, which makes 11 GB of RGB.
    std::fill_n(std::ranges::search(file, frameMarker).begin() + 5, 4, 0xF0);  // height and width
    const ImageResult enormous = Read(file);
    EXPECT_FALSE(enormous.image.pixels);
    EXPECT_THAT(enormous.messages.statuses, Contains("JPEG: can't read JPEG file - out of memory"));
}

TEST(ImageReaders, RefuseAPngThatIsCutShortAndReadTheNext) {
    const Bytes file = Made(kPhoto + "png24:image");
    const ImageResult cut = Read(Bytes(file.begin(), file.begin() + file.size() / 2));
    EXPECT_FALSE(cut.image.pixels);
    EXPECT_THAT(cut.messages.boxes, IsEmpty());
    // A failed read must not leave anything behind that spoils the next one.
    EXPECT_TRUE(Read(file).image.pixels);
}

// An SGI file has a box for each row that fails, up to a few.
TEST(ImageReaders, SurviveDamageWithFewBoxes) {
    std::mt19937 random;
    const struct {
        const char* options;
        size_t mostBoxes = 1;
    } files[] = {{"jpeg:image"},
                 {"png:image"},
                 {"-compress RLE sgi:image", 8},
                 {"-compress LZW tiff:image"},
                 {"-define tiff:tile-geometry=16x16 -interlace Plane tiff:image"}};
    for (const auto& [options, mostBoxes] : files) {
        const Bytes sound = Made(kSeeThroughPhoto + options);
        for (int round = 0; round < 200; ++round) {
            Bytes file = sound;
            // Headers and tables lie at a file's ends.
            const size_t place = random() % 200;
            // Odd rounds hit the first 200 bytes, even ones the last 200, so a file must have at
            // least 200. % binds tighter than <<, so one bit is flipped, and the byte is sure to
            // change.
            file[round % 2 ? place : file.size() - 1 - place] ^= 1 << random() % 8;
            if (round % 4 == 0) file.resize(random() % file.size());
            // Kept to show that a reader does not write into its input.
            const Bytes before = file;
            EXPECT_LE(Read(file).messages.boxes.size(), mostBoxes) << options << ", round " << round;
            EXPECT_EQ(file, before);
        }
    }
}

}  // namespace
}  // namespace korvala::test
