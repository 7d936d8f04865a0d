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

// What the process may take beside the budget: the readers' row buffers and the files themselves.
constexpr uint64_t kSlack = uint64_t{24} << 20;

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

// One row of a grey PNG of ImageMagick's, whose header claims that many rows.
Bytes PngClaiming(uint32_t width, uint32_t height) {
    Bytes file = Made(Format("convert -size %ux1 xc:gray50 -depth 8 png:image", width));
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

// A bilevel TIFF of which only the first strip is in the file.
Bytes TiffWithFirstStripOnly(uint32_t width, uint32_t height, uint32_t rowsPerStrip) {
    const uint32_t stripBytes = width / 8 * rowsPerStrip, strips = height / rowsPerStrip;
    TiffTags tags = {{TIFFTAG_BITSPERSAMPLE, {1}}, {TIFFTAG_ROWSPERSTRIP, {rowsPerStrip}}};
    for (uint32_t strip = 0; strip < strips; ++strip) {
        tags[TIFFTAG_STRIPOFFSETS].push_back(strip == 0 ? kHandMadeTiffData : 1u << 30);
        tags[TIFFTAG_STRIPBYTECOUNTS].push_back(stripBytes);
    }
    return HandMadeTiff(width, height, PHOTOMETRIC_MINISBLACK, 1, Bytes(stripBytes, 0x5A), tags);
}

TEST(ImageBudget, HoldsWhateverTheHeaderClaims) {
    const struct {
        const char* name;
        Bytes file;
        bool read;
        std::string status = "";  // the start of one of the reader's status lines
    } cases[] = {
        {"baseline JPEG above the budget", JpegClaiming("", 0xC0, 16384, 16384), false,
         "JPEG: can't read JPEG file - out of memory"},
        {"baseline JPEG within it", JpegClaiming("", 0xC0, 9000, 9000), true},
        {"progressive JPEG whose coefficients exceed it", JpegClaiming("-interlace JPEG", 0xC2, 8192, 8192), false,
         "JPEG: Backing store not supported"},
        {"PNG", PngClaiming(8192, 16384), false},
        {"SGI above the budget", SgiOfOneRow(16384, 16384, 4), false},
        {"SGI within it", SgiOfOneRow(8000, 8000, 4), true},
        {"TIFF above it", TiffWithFirstStripOnly(16384, 8192, 8), false},
        {"TIFF within it", TiffWithFirstStripOnly(8192, 4096, 8), true},
    };
    const uint64_t before = PeakResidentBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [image, messages] = Read(c.file);
        EXPECT_EQ(image.pixels != nullptr, c.read);
        if (!c.status.empty()) {
            EXPECT_THAT(messages.statuses, Contains(StartsWith(c.status)));
        }
        EXPECT_LE(PeakResidentBytes() - before, kImageBudget + kSlack) << c.file.size() << " bytes";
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
