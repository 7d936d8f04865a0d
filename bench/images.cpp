// The image readers against their libraries' plainest use. Both sides decode from memory into a fresh buffer.

#include <cstdio>

// These need <cstdio> before them.
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <random>

#include "image/tiff_file.h"
#include "measure.h"
#include "support/files.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

constexpr int kRounds = 11;
constexpr int kComponents = 3;

int Side() {
    return Sized(4096, 64);
}

// The decoders pack their rows without padding, so this is also the step from one row to the next:
// 4,096 x 3 = 12,288 bytes in a full run, 64 x 3 = 192 in a quick one.
size_t RowSize() {
    return static_cast<size_t>(Side()) * kComponents;
}

// Soft shapes with a little grain, which compress about as a photograph does.
Bytes ImageFileFor(const std::string& convertOptions) {
    constexpr int kGrain = 6;
    // Seeded by default, so the grain is the same on each call and the three formats encode the
    // same picture.
    std::minstd_rand random;
    // Four sides long, because the loops below index it with up to 3 * (Side() - 1) and 2 *
    // (Side() - 1).
    std::vector<float> wave(Side() * (kComponents + 1));
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = std::sin(static_cast<float>(i) / 90);
    std::string pixels = Format("P6 %d %d 255\n", Side(), Side());
    for (int y = 0; y < Side(); ++y) {
        for (int x = 0; x < Side(); ++x) {
            for (int component = 1; component <= kComponents; ++component) {
                // The product of two sines lies between -1 and 1, so the first part runs from 5 to
                // 245. With a grain of 0 to 5 the sum is at most 250, and no component wraps round
                // in its byte.
                pixels +=
                    static_cast<char>(Truncate(125 + 120 * wave[x * component] * wave[y + x]) + random() % kGrain);
            }
        }
    }
    WriteText("picture.ppm", pixels);
    // The last word of the options becomes the output format: "-quality 85 jpeg" ends in "jpeg:-",
    // which sends a JPEG to standard output.
    return ToBytes(Shell("convert picture.ppm " + convertOptions + ":- && rm picture.ppm"));
}

// The rows run from the top down.
using PlainDecode = void(std::span<const uint8_t> file, uint8_t* pixels);

// The buffer must hold Side() rows of RowSize() bytes, so the file has to be a colour picture of
// just that size. The same goes for the two decoders below.
void DecodeJpeg(std::span<const uint8_t> file, uint8_t* pixels) {
    jpeg_decompress_struct jpeg;
    // Set before the decompressor is created, since creating it may already report an error. The
    // standard handler exits the process on a fatal one.
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&jpeg, TRUE);
    jpeg_start_decompress(&jpeg);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row.
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row = pixels + jpeg.output_scanline * RowSize();
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
}

void DecodePng(std::span<const uint8_t> file, uint8_t* pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The reader consumes the parameter itself: each call copies the front of the span and then
    // shortens it, so the span is also the read position.
    png_set_read_fn(png, &file, [](png_structp reader, png_bytep destination, size_t count) {
        auto& unread = *static_cast<std::span<const uint8_t>*>(png_get_io_ptr(reader));
        std::memcpy(destination, unread.first(count).data(), count);
        unread = unread.subspan(count);
    });
    png_read_info(png, info);
    // No transformations are set, so rows arrive as the file stores them. They fit RowSize()
    // because png24 writes eight-bit RGB.
    for (int row = 0; row < Side(); ++row) png_read_row(png, pixels + row * RowSize(), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

void ReadStrips(std::span<const uint8_t> file, uint8_t* pixels) {
    // Declared before the handle, and so destroyed after it.
    MemoryTiffSource source{file};
    const TiffHandle tif = TIFFOpenMemory(source);
    for (uint32_t strip = 0; strip < TIFFNumberOfStrips(tif.get()); ++strip) {
        // A size of -1 asks for the whole strip. The call returns the bytes it decoded, which puts
        // the next strip right behind: 16 full-size rows advance the pointer by 196,608. A shorter
        // last strip needs no special case.
        pixels += TIFFReadEncodedStrip(tif.get(), strip, pixels, -1);
    }
}

Medians CompareDecoding(const Bytes& file, PlainDecode* decode) {
    Image ours;
    MemoryBlock plain;
    const Trial reader = [&] {
        // Cleared before the clock starts, so that freeing the last round's picture is not timed.
        // The other trial resets its block for the same reason, while both allocate within the
        // timed part.
        ours = {};
        return SecondsOf([&] { ours = FindImageReader(file)({file}).image; });
    };
    const Trial library = [&] {
        plain.reset();
        return SecondsOf([&] {
            plain = AllocMemory(RowSize() * Side());
            decode(file, plain.get());
        });
    };
    const Medians seconds = Compare(kRounds, reader, library);

    // Sizes are compared first, since the row comparison below relies on them. Both buffers still
    // hold the result of their last trial.
    bool same = ours.pixels && RowBytes(ours) == RowSize() && ours.height == Side();
    for (int row = 0; same && row < Side(); ++row) {
        // The reader's rows run from the bottom up: row 0 of the plain decode is compared with row
        // 4,095 of ours.
        same = std::memcmp(ImageRow(ours, Side() - 1 - row), &plain[row * RowSize()], RowSize()) == 0;
    }
    EXPECT_TRUE(same) << "the two have decoded different pixels";
    return seconds;
}

TEST(Images, Jpeg) {
    ReportTimes("JPEG, 4,096 x 4,096", CompareDecoding(ImageFileFor("-quality 85 jpeg"), DecodeJpeg), 1.15);
}

// Stripped, or the file would ask for a gamma correction that the plain decode leaves out.
TEST(Images, Png) {
    ReportTimes("PNG, 4,096 x 4,096", CompareDecoding(ImageFileFor("-strip -quality 35 png24"), DecodePng), 1.15);
}

TEST(Images, Tiff) {
    ReportTimes("LZW TIFF, 4,096 x 4,096, colour management off",
                CompareDecoding(ImageFileFor("-compress lzw tiff"), ReadStrips), 1.25);
}

}  // namespace
}  // namespace korvala::test
