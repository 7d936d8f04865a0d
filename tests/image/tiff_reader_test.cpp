// TIFF files where our pixels differ from other programs' on purpose, and files that are refused or broken.

#include <gmock/gmock.h>
#include <tiff.h>

#include "image/image_files.h"
#include "image/tiff_file.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

constexpr uint32_t kGrey = PHOTOMETRIC_MINISBLACK, kRgb = PHOTOMETRIC_RGB, kCmyk = PHOTOMETRIC_SEPARATED;
// One extra sample of no stated meaning. The cases expect it to count as an alpha channel.
const TiffTags::value_type kAlpha = {TIFFTAG_EXTRASAMPLES, {EXTRASAMPLE_UNSPECIFIED}};
// Each sample in a plane of its own. Such a file needs at least one strip for each plane, so this
// goes together with WithStrips.
const TiffTags::value_type kPlanes = {TIFFTAG_PLANARCONFIG, {PLANARCONFIG_SEPARATE}};

TiffTags::value_type Bits(uint32_t bits) {
    return {TIFFTAG_BITSPERSAMPLE, {bits}};
}

// Strips of one size, one after the other.
TiffTags WithStrips(uint32_t count, uint32_t size, TiffTags tags) {
    for (uint32_t strip = 0; strip < count; ++strip) {
        tags[TIFFTAG_STRIPOFFSETS].push_back(kHandMadeTiffData + strip * size);
        tags[TIFFTAG_STRIPBYTECOUNTS].push_back(size);
    }
    return tags;
}

Bytes Greys(const Bytes& levels) {
    Bytes pixels;
    for (const uint8_t level : levels) pixels.insert(pixels.end(), 3, level);
    return pixels;
}

// Pixels are expected from the bottom row up, with three bytes each or four where there is alpha.
// The info text is compared too, as it names the kind of image that the reader took the file for.
TEST(TiffReader, ConvertsEachKindOfSample) {
    // Ink is subtracted and cut off at 0: 200, 10, 20 with black 100 gives 0, 255 - 10 - 100 = 145
    // and 255 - 20 - 100 = 135. The palette lists all reds, then greens, then blues, so index 0 is
    // 1, 3, 5. Just the RGBA case keeps its stored alpha; grey and CMYK with alpha come out as
    // 255. Two extra samples give no alpha at all.
    const struct {
        Bytes file;
        const char* info;
        Bytes pixels;
    } cases[] = {
        {HandMadeTiff(3, 1, PHOTOMETRIC_MINISWHITE, 1, {0xA0}, {Bits(1)}), "3x1 Black/White TIFF", Greys({0, 255, 0})},
        {HandMadeTiff(1, 1, kGrey, 1, {9}, {{TIFFTAG_PHOTOMETRIC, {}}}), "1x1 Black/White TIFF", Greys({9})},
        {HandMadeTiff(2, 1, kGrey, 2, {1, 2, 3, 4}, WithStrips(2, 2, {kAlpha, kPlanes})),
         "2x1 Black/WhiteA TIFF",
         {1, 1, 1, 255, 2, 2, 2, 255}},
        {HandMadeTiff(1, 1, kRgb, 4, {200, 100, 50, 9}, {kAlpha}), "1x1 RGBA TIFF", {200, 100, 50, 9}},
        {HandMadeTiff(1, 1, kRgb, 5, {1, 2, 3, 4, 5}, {{TIFFTAG_EXTRASAMPLES, {1, 1}}}), "1x1 RGB TIFF", {1, 2, 3}},
        {HandMadeTiff(2, 1, kCmyk, 4, {255, 0, 0, 0, 200, 10, 20, 100}), "2x1 CMYK TIFF", {0, 255, 255, 0, 145, 135}},
        {HandMadeTiff(2, 1, kCmyk, 5, {1, 2, 3, 0, 9, 4, 5, 6, 0, 9}, {kAlpha}),
         "2x1 CMYKA TIFF",
         {254, 253, 252, 255, 251, 250, 249, 255}},
        {HandMadeTiff(2, 1, PHOTOMETRIC_PALETTE, 1, {0x40}, {Bits(1), {TIFFTAG_COLORMAP, {1, 2, 3, 4, 5, 255}}}),
         "2x1 Palette TIFF",
         {1, 3, 5, 2, 4, 255}},
        {HandMadeTiff(1, 1, PHOTOMETRIC_YCBCR, 3, {100, 90, 200}, {{TIFFTAG_YCBCRSUBSAMPLING, {1, 1}}}),
         "1x1 ? TIFF",
         {201, 62, 33}},
        // Two by two groups, of which the right and the lower ones reach beyond the image.
        {HandMadeTiff(3, 3, PHOTOMETRIC_YCBCR, 3,
                      {1, 2, 4, 5, 128, 128, 3, 0, 6, 0, 128, 128, 7, 8, 0, 0, 128, 128, 9, 0, 0, 0, 128, 128}),
         "3x3 ? TIFF", Greys({7, 8, 9, 4, 5, 6, 1, 2, 3})},
    };
    for (const auto& c : cases) {
        const auto [image, messages] = Read(c.file);
        EXPECT_EQ(image.info, c.info);
        EXPECT_EQ(PixelsOf(image), c.pixels) << c.info;
        EXPECT_THAT(messages.boxes, IsEmpty()) << c.info;
    }
}

// Mirrored and turned images are shown as they are stored; only top or bottom counts. Orientations
// 3, 4, 7 and 8 put the first row at the bottom, so their rows come out in file order, and the
// others come out with the two rows swapped.
TEST(TiffReader, HeedsOnlyWhetherTheFirstRowIsAtTheBottom) {
    for (uint32_t orientation = 1; orientation <= 8; ++orientation) {
        const bool bottom = orientation == 3 || orientation == 4 || orientation >= 7;
        EXPECT_EQ(
            PixelsOf(Read(HandMadeTiff(2, 2, kGrey, 1, {1, 2, 3, 4}, {{TIFFTAG_ORIENTATION, {orientation}}})).image),
            bottom ? Greys({1, 2, 3, 4}) : Greys({3, 4, 1, 2}))
            << orientation;
    }
}

// A pixel of white at a quarter of full brightness shows as half the range.
TEST(TiffReader, ShowsLogarithmicData) {
    // LogL data has one sample, the luminance, and LogLuv has three.
    for (const auto& [photometric, samples] : {std::pair{PHOTOMETRIC_LOGL, 1}, {PHOTOMETRIC_LOGLUV, 3}}) {
        {
            // The inner block closes the file before it is read back; libtiff writes out the
            // directory on closing.
            const TiffHandle tif(TIFFOpen("image", "w"));
            // The order counts: the data format is a setting of the SGILOG codec, which libtiff
            // knows only once the compression is set.
            for (const auto& [tag, value] : {std::pair{TIFFTAG_IMAGEWIDTH, 1},
                                             {TIFFTAG_IMAGELENGTH, 1},
                                             {TIFFTAG_SAMPLESPERPIXEL, samples},
                                             {TIFFTAG_PHOTOMETRIC, photometric},
                                             {TIFFTAG_COMPRESSION, COMPRESSION_SGILOG},
                                             {TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_FLOAT}}) {
                TIFFSetField(tif.get(), tag, value);
            }
            float white[] = {0.25f, 0.25f, 0.25f};
            ASSERT_EQ(TIFFWriteScanline(tif.get(), white, 0), 1);
        }
        // The square root of 0.25 is 0.5, about 128 of 255. The margin of two allows for rounding
        // in the logarithmic encoding.
        const auto half = testing::AllOf(testing::Ge(126), testing::Le(130));
        EXPECT_THAT(PixelsOf(Read(ReadBytes("image")).image), ElementsAre(half, half, half)) << samples;
    }
}

TEST(TiffReader, SaysWhyItRefusesAnImage) {
    // The content of the eight zero bytes does not matter, since these images are refused for
    // their tags.
    const auto pixel = [](uint32_t photometric, uint32_t samples, const TiffTags& tags = {}) {
        return HandMadeTiff(1, 1, photometric, samples, Bytes(8), tags);
    };
    // The reasons are compared as whole strings, so their spelling and spacing are part of what is
    // tested.
    const std::string sorry = "Sorry, can not handle ",
                      noPut = "No \"put\" routine setupl; probably can not handle image format";
    // The channel counts in the reasons are samples less extra samples: RGB with 3 samples, one of
    // them extra, has 2 colour channels. Tags given here can contradict the samples argument. The
    // last case asks for a tile of 2^15 * 2^14 pixels at 3 bytes each, about 1.6 GB.
    const std::pair<Bytes, std::string> cases[] = {
        {pixel(kGrey, 1, {Bits(12)}), "Sorry, can not image with 12-bit samples"},
        {pixel(kGrey, 2, {kAlpha}), sorry + "contiguous data with PhotometricInterpretation=1, and Samples/pixel=2"},
        {pixel(kGrey, 1, {kAlpha, {TIFFTAG_PHOTOMETRIC, {}}}), "Missing needed PhotometricInterpretation tag"},
        {pixel(kRgb, 3, {kAlpha}), sorry + "RGB image with Color channels=2"},
        {pixel(kCmyk, 3), sorry + "separated image with Samples/pixel=3"},
        {pixel(kCmyk, 4, {{TIFFTAG_INKSET, {2}}}), sorry + "separated image with InkSet=2"},
        {pixel(PHOTOMETRIC_YCBCR, 3, WithStrips(3, 1, {kPlanes})), sorry + "YCbCr images with Planarconfiguration=2"},
        {pixel(PHOTOMETRIC_LOGL, 1), "Sorry, LogL data must have Compression=34676"},
        {pixel(PHOTOMETRIC_LOGLUV, 3), "Sorry, LogLuv data must have Compression=34676 or 34677"},
        {pixel(PHOTOMETRIC_CIELAB, 3), sorry + "image with PhotometricInterpretation=8"},
        {pixel(kGrey, 1, {Bits(16)}), noPut},
        {pixel(kRgb, 3, {Bits(4)}), noPut},
        {pixel(PHOTOMETRIC_YCBCR, 3, {{TIFFTAG_YCBCRSUBSAMPLING, {1, 2}}}), noPut},
        {pixel(kCmyk, 4, WithStrips(4, 1, {kPlanes})), noPut},
        // With one colour channel this passes for a single plane, which holds a quarter of the inks.
        {pixel(kCmyk, 4, WithStrips(4, 1, {kPlanes, {TIFFTAG_EXTRASAMPLES, {0, 0, 0}}})), noPut},
        {pixel(kRgb, 3, {{TIFFTAG_TILEWIDTH, {1 << 15}}, {TIFFTAG_TILELENGTH, {1 << 14}}}), "No space for tile buffer"},
    };
    for (const auto& [file, reason] : cases) {
        const auto [image, messages] = Read(file);
        EXPECT_FALSE(image.pixels) << reason;
        // ElementsAre with a single matcher also demands that there is exactly one box.
        EXPECT_THAT(messages.boxes, ElementsAre(Field(&PendingBox::text, reason)));
    }
}

TEST(TiffReader, RefusesASizeThatOverflows) {
    // Each side breaks a different product. At four bytes a pixel, 2^15 squared is 2^32 bytes,
    // which wraps to 0 in 32 bits; 2^16 squared wraps already as a count of pixels; 2^31 squared
    // makes 2^64 bytes, too many for 64 bits as well.
    for (const uint32_t side : {1u << 15, 1u << 16, 1u << 31}) {
        EXPECT_FALSE(
            Read(HandMadeTiff(side, side, kGrey, 1, {1}, {{TIFFTAG_COMPRESSION, {COMPRESSION_LZW}}})).image.pixels);
    }
}

TEST(TiffReader, RefusesAnImageOfWhichNoRowCanBeRead) {
    constexpr uint32_t kFarAway = 100000;
    for (const uint32_t side : {2u, 8000u}) {
        // The single strip is moved past the end of the file. Without any row there is no image to
        // show, so the result is a refusal and one message that names the strip, whatever the size
        // of the image.
        TiffTags strips = WithStrips(1, 4, {});
        strips[TIFFTAG_STRIPOFFSETS][0] = kFarAway;
        const auto [image, messages] = Read(HandMadeTiff(side, side, kGrey, 1, Bytes(4, 1), strips));
        EXPECT_FALSE(image.pixels) << side;
        EXPECT_THAT(messages.boxes, ElementsAre(Field(&PendingBox::text, testing::HasSubstr("strip 0"))));
    }
}

TEST(TiffReader, KeepsWhatCameBeforeABrokenStripOrTile) {
    constexpr uint32_t kFarAway = 100000;
    // One row to a strip, with the middle strip out of reach. The top row reads as 255 - 1 - 1 =
    // 253. Reading stops at the broken strip, so the bottom row stays black although its own strip
    // is intact, and there is one message rather than two.
    TiffTags strips = WithStrips(3, 4, {{TIFFTAG_ROWSPERSTRIP, {1}}});
    strips[TIFFTAG_STRIPOFFSETS][1] = kFarAway;
    const ImageResult stripped = Read(HandMadeTiff(1, 3, kCmyk, 4, Bytes(12, 1), strips));
    EXPECT_EQ(PixelsOf(stripped.image), Greys({0, 0, 253}));
    EXPECT_EQ(stripped.messages.boxes.size(), 1u);

    // Two tiles of 16 x 16 bytes side by side cover the 20 pixels; their places go under the strip
    // tags. The second tile is out of reach.
    TiffTags tiles = WithStrips(2, 256, {{TIFFTAG_TILEWIDTH, {16}}, {TIFFTAG_TILELENGTH, {16}}});
    tiles[TIFFTAG_STRIPOFFSETS][1] = kFarAway;
    Bytes row(16, 7);
    // The resize appends four zeros: pixels 16 to 19 belong to the lost tile and stay black.
    row.resize(20);
    EXPECT_EQ(PixelsOf(Read(HandMadeTiff(20, 1, kGrey, 1, Bytes(512, 7), tiles)).image), Greys(row));
}

}  // namespace
}  // namespace korvala::test
