// Files of a few bytes whose headers claim huge pictures: each costs at most the picture budget of resident memory,
// whatever it claims, and one beyond that is refused before its room is taken. Sound large files still read.

#include <gmock/gmock.h>
#include <tiff.h>
#include <zlib.h>

#include "image/image_files.h"
#include "support/resident.h"

namespace korvala::test {
namespace {

using testing::Contains;
using testing::StartsWith;

constexpr uint32_t kGrey = PHOTOMETRIC_MINISBLACK, kRgb = PHOTOMETRIC_RGB, kCmyk = PHOTOMETRIC_SEPARATED;

void PutBigEndian(Bytes& bytes, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<uint8_t>(value >> 8 * (size - 1 - i));
}

// A JPEG file of ImageMagick's whose frame header claims another size.
Bytes JpegClaiming(const std::string& options, uint8_t frameMarker, uint16_t width, uint16_t height) {
    Bytes file = Made(kPhoto + options + " jpeg:image");
    const Bytes marker = {0xFF, frameMarker};
    const size_t frame = std::ranges::search(file, marker).begin() - file.begin();
    PutBigEndian(file, frame + 5, height, 2);
    PutBigEndian(file, frame + 7, width, 2);
    return file;
}

// One row of a PNG of ImageMagick's, in the given kind, whose header claims that many rows.
Bytes PngClaiming(const std::string& kind, uint32_t width, uint32_t height) {
    Bytes file = Made(Format("convert -size %ux1 xc:'#804020' %s:image", width, kind.c_str()));
    constexpr size_t kHeaderChunk = 8, kHeight = kHeaderChunk + 12, kHeaderCrc = kHeaderChunk + 8 + 13;
    PutBigEndian(file, kHeight, height, 4);
    PutBigEndian(file, kHeaderCrc, static_cast<uint32_t>(crc32(0, &file[kHeaderChunk + 4], 4 + 13)), 4);
    return file;
}

// An SGI file of one row, which stands for all of them.
Bytes SgiOfOneRow(uint16_t width, uint16_t height, uint16_t channels) {
    constexpr uint16_t kOneRow = 1;
    return HandMadeSgi(kSgiVerbatim, 1, kOneRow, width, height, channels, Bytes(size_t{width} * channels, 0x80));
}

TiffTags GreyPalette() {
    constexpr uint32_t kLevels = 256, kLevelStep = 257;
    TiffTags tags;
    for (int channel = 0; channel < 3; ++channel) {
        for (uint32_t level = 0; level < kLevels; ++level) tags[TIFFTAG_COLORMAP].push_back(level * kLevelStep);
    }
    return tags;
}

// Whatever the reader has said, in the status line or in a box.
std::vector<std::string> Said(const ImageMessages& messages) {
    std::vector<std::string> texts = messages.statuses;
    for (const PendingBox& box : messages.boxes) texts.push_back(box.text);
    return texts;
}

// An RGB picture of the largest side whose raster of a word per pixel still fits the budget. Its file is a few
// megabytes; the other TIFFs below hold a single strip or tile and claim as much, in each kind of colour.
constexpr uint32_t kClaimedSide = 8000;

TEST(ImageBudget, HoldsWhateverTheHeaderClaims) {
    const std::string tooLarge = "The picture is too large", noStripBuffer = "No space for strip buffer";
    const struct {
        const char* name;
        Bytes file;
        bool read;
        std::string said = "";  // the start of one of the reader's messages
    } cases[] = {
        {"baseline JPEG above the budget", JpegClaiming("", 0xC0, 16384, 16384), false,
         "JPEG: can't read JPEG file - out of memory"},
        {"baseline JPEG within it", JpegClaiming("", 0xC0, 9000, 9000), true},
        {"grey JPEG as large as the budget", JpegClaiming("-colorspace gray", 0xC0, 16384, 16384), true},
        {"CMYK JPEG", JpegClaiming("-colorspace cmyk", 0xC0, 9000, 9000), false,
         "JPEG: Unsupported color conversion request"},
        {"progressive JPEG whose coefficients exceed it", JpegClaiming("-interlace JPEG", 0xC2, 8192, 8192), false,
         "JPEG: Backing store not supported"},
        {"grey PNG above it", PngClaiming("-depth 8 -colorspace gray png", 8192, 16384), false},
        {"RGB PNG", PngClaiming("png24", kClaimedSide, kClaimedSide), false},
        {"RGBA PNG", PngClaiming("png32", kClaimedSide, kClaimedSide), false},
        {"palette PNG", PngClaiming("png8", kClaimedSide, kClaimedSide), false},
        {"16-bit PNG", PngClaiming("png48", kClaimedSide, kClaimedSide), false},
        {"SGI above the budget", SgiOfOneRow(16384, 16384, 4), false},
        {"SGI of 4 channels within it", SgiOfOneRow(kClaimedSide, kClaimedSide, 4), true},
        {"SGI of 3 channels", SgiOfOneRow(kClaimedSide, kClaimedSide, 3), true},
        {"SGI of 1 channel", SgiOfOneRow(16384, 16384, 1), true},
        {"TIFF above it", TiffWithFirstBlockOnly(16384, 8192, kGrey, 1, {{TIFFTAG_BITSPERSAMPLE, {1}}}), false,
         tooLarge},
        {"bilevel TIFF within it", TiffWithFirstBlockOnly(8192, 4096, kGrey, 1, {{TIFFTAG_BITSPERSAMPLE, {1}}}), true},
        {"RGB LZW TIFF",
         Made(Format("convert -size %ux%u gradient:navy-orange -depth 8 -compress lzw tiff:image", kClaimedSide,
                     kClaimedSide)),
         true},
        {"RGB TIFF", TiffWithFirstBlockOnly(kClaimedSide, kClaimedSide, kRgb, 3, {}), true},
        {"grey TIFF", TiffWithFirstBlockOnly(kClaimedSide, kClaimedSide, kGrey, 1, {}), true},
        {"CMYK TIFF", TiffWithFirstBlockOnly(kClaimedSide, kClaimedSide, kCmyk, 4, {}), true},
        {"YCbCr TIFF",
         TiffWithFirstBlockOnly(kClaimedSide, kClaimedSide, PHOTOMETRIC_YCBCR, 3, {{TIFFTAG_YCBCRSUBSAMPLING, {1, 1}}}),
         true},
        {"palette TIFF", TiffWithFirstBlockOnly(kClaimedSide, kClaimedSide, PHOTOMETRIC_PALETTE, 1, GreyPalette()),
         true},
        {"tiled RGB TIFF",
         TiffWithFirstBlockOnly(kClaimedSide, kClaimedSide, kRgb, 3,
                                {{TIFFTAG_TILEWIDTH, {256}}, {TIFFTAG_TILELENGTH, {256}}}),
         true},
        {"RGB TIFF of one strip that fits beside its raster",
         Made("convert -size 4000x4000 gradient:navy-orange -depth 8 -define tiff:rows-per-strip=4000 "
              "-compress lzw tiff:image"),
         true},
        {"RGB LZW TIFF of one strip as large as its picture",
         HandMadeTiff(kClaimedSide, kClaimedSide, kRgb, 3, Bytes(64, 0x5A),
                      {{TIFFTAG_COMPRESSION, {COMPRESSION_LZW}}, {TIFFTAG_ROWSPERSTRIP, {kClaimedSide}}}),
         false, noStripBuffer},
    };
    const uint64_t before = PeakResidentBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [image, messages] = Read(c.file);
        EXPECT_EQ(image.pixels != nullptr, c.read);
        if (!c.said.empty()) {
            EXPECT_THAT(Said(messages), Contains(StartsWith(c.said)));
        }
        EXPECT_LE(PeakResidentBytes() - before, kImageBudget + kReaderSlack) << c.file.size() << " bytes";
    }
}

// A page of fax compresses to a few kilobytes, and its raster of 27 million pixels takes a hundred megabytes.
TEST(ImageBudget, LetsLargeRealFilesThrough) {
    constexpr int kSide = 5200, kRowBytes = kSide / 8;
    Shell(
        Format("{ printf 'P4\\n%d %d\\n' && head -c %d /dev/zero && head -c %d /dev/zero | tr '\\0' '\\377' && "
               "head -c %d /dev/zero; } | ppm2tiff -c none plain.tiff && tiffcp -c g4 plain.tiff image",
               kSide, kSide, kRowBytes * 1500, kRowBytes * 600, kRowBytes * (kSide - 2100)));
    const Bytes fax = ReadBytes("image");
    EXPECT_LT(fax.size(), 20000u);
    const Image image = Read(fax).image;
    ASSERT_TRUE(image.pixels);
    EXPECT_EQ(DistanceFromOutside(image, "image"), 0);
}

}  // namespace
}  // namespace korvala::test
