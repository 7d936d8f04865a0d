/*
 * Builds input files for the image readers, runs the readers on them and measures the result
 * against ImageMagick. Commands work on fixed names in the current directory, so a comparison has
 * to come before the next command replaces "image". The hand-made files are instead put together
 * in memory, which lets a header contradict its data; TiffWithFirstBlockOnly fills in the strip
 * tables and leaves the rest to HandMadeTiff.
 */
#include "image/image_files.h"

#include <gtest/gtest.h>
#include <tiff.h>

#include <climits>

namespace korvala::test {
namespace {

// Least significant byte first, as the "II" mark of the TIFF header promises: 300 in two bytes
// becomes 0x2C, 0x01.
void Append(Bytes& bytes, size_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> 8 * i));
}

}  // namespace

Bytes Made(const std::string& command) {
    Shell(command);
    return ReadBytes("image");
}

ImageResult Read(const Bytes& file, bool cms) {
    const ImageReader reader = FindImageReader(file);
    return reader ? reader({file, cms}) : ImageResult{};
}

Bytes PixelsOf(const Image& image) {
    return image.pixels ? Bytes(ImageRow(image, 0), ImageRow(image, image.height)) : Bytes();
}

int DistanceFromOutside(const Image& image, const std::string& file, const std::string& options) {
    const char* format = image.components == 1 ? "gray" : image.components == 3 ? "rgb" : "rgba";
    // Our rows run from the bottom up, hence -flip, which comes after the caller's options.
    Shell("convert " + file + " " + options + " -flip -depth 8 " + format + ":expected");
    const Bytes expected = ReadBytes("expected"), pixels = PixelsOf(image);
    if (pixels.size() != expected.size()) return INT_MAX;
    int distance = 0;
    for (size_t i = 0; i < pixels.size(); ++i) distance = std::max(distance, std::abs(pixels[i] - expected[i]));
    return distance;
}

Bytes HandMadeTiff(uint32_t width, uint32_t height, uint32_t photometric, uint32_t samples, const Bytes& data,
                   TiffTags tags) {
    constexpr size_t kEntrySize = 12;
    // insert keeps a key that is there already, so the caller's tags win over these defaults; an
    // empty list survives until the erase below and so removes its tag.
    tags.insert({{TIFFTAG_IMAGEWIDTH, {width}},
                 {TIFFTAG_IMAGELENGTH, {height}},
                 {TIFFTAG_BITSPERSAMPLE, {8}},
                 {TIFFTAG_PHOTOMETRIC, {photometric}},
                 {TIFFTAG_STRIPOFFSETS, {kHandMadeTiffData}},
                 {TIFFTAG_SAMPLESPERPIXEL, {samples}},
                 {TIFFTAG_STRIPBYTECOUNTS, {static_cast<uint32_t>(data.size())}}});
    std::erase_if(tags, [](const auto& tag) { return tag.second.empty(); });

    Bytes file = {'I', 'I', TIFF_VERSION_CLASSIC, 0}, lists;
    Append(file, kHandMadeTiffData + data.size(), 4);
    file.insert(file.end(), data.begin(), data.end());
    Append(file, tags.size(), 2);
    // Where the value lists begin, after the entries and the offset of the next directory. With 64
    // bytes of data and 9 tags that is 8 + 64 + 2 + 9 * 12 + 4 = 186.
    const size_t listsStart = file.size() + tags.size() * kEntrySize + 4;
    // TIFF wants the entries in ascending order of tag, which the map provides.
    for (const auto& [tag, values] : tags) {
        Append(file, tag, 2);
        Append(file, TIFF_LONG, 2);
        Append(file, values.size(), 4);
        Append(file, values.size() == 1 ? values[0] : listsStart + lists.size(), 4);
        for (const uint32_t value : values) Append(lists, value, 4);
    }
    Append(file, 0, 4);
    file.insert(file.end(), lists.begin(), lists.end());
    return file;
}

Bytes TiffWithFirstBlockOnly(uint32_t width, uint32_t height, uint32_t photometric, uint32_t samples, TiffTags tags) {
    constexpr uint32_t kRowsPerStrip = 8;
    const bool tiled = tags.contains(TIFFTAG_TILEWIDTH);
    tags.insert({{TIFFTAG_BITSPERSAMPLE, {8}}, {TIFFTAG_ROWSPERSTRIP, {kRowsPerStrip}}});
    const uint32_t blockWidth = tiled ? tags[TIFFTAG_TILEWIDTH][0] : width;
    const uint32_t blockHeight = tiled ? tags[TIFFTAG_TILELENGTH][0] : tags[TIFFTAG_ROWSPERSTRIP][0];
    const uint32_t bits = tags[TIFFTAG_BITSPERSAMPLE][0];
    // Rows are padded to whole bytes: 8192 pixels of one bit take 1024 bytes, and a strip of 8
    // rows 8192.
    const uint32_t blockBytes = (blockWidth * samples * bits + 7) / 8 * blockHeight;
    const uint32_t blocks = (width + blockWidth - 1) / blockWidth * ((height + blockHeight - 1) / blockHeight);
    for (uint32_t block = 0; block < blocks; ++block) {
        // Blocks after the first point 1 GiB into the file, past the end of these small files.
        tags[TIFFTAG_STRIPOFFSETS].push_back(block == 0 ? kHandMadeTiffData : 1u << 30);
        tags[TIFFTAG_STRIPBYTECOUNTS].push_back(blockBytes);
    }
    return HandMadeTiff(width, height, photometric, samples, Bytes(blockBytes, 0x5A), tags);
}

Bytes HandMadeSgi(uint8_t storage, uint8_t valueSize, uint16_t dimension, uint16_t width, uint16_t height,
                  uint16_t channels, const Bytes& data) {
    constexpr size_t kHeaderBytes = 512;
    Bytes file = {0x01, 0xDA, storage, valueSize};
    for (const uint16_t field : {dimension, width, height, channels}) {
        file.insert(file.end(), {static_cast<uint8_t>(field >> 8), static_cast<uint8_t>(field & 0xFF)});
    }
    file.resize(kHeaderBytes);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

}  // namespace korvala::test
