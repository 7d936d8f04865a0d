// The pixels of a TIFF image. Strips and tiles are both "blocks" here: a strip is a tile as wide as the image.

#include "image/tiff_raster.h"

#include <algorithm>

#include "image/image_reader.h"

namespace korvala {
namespace {

constexpr int kMaxChannels = 4;

// One row of a decompressed block.
struct SourceRow {
    std::array<const uint8_t*, kMaxChannels> channels;  // the first pixel's samples; the high byte of wide ones
    size_t step;                                        // bytes from one pixel, or group of pixels, to the next
    uint32_t lineInGroup;
    uint32_t count;  // pixels to convert
};

// Converts a row into a raster row, from that row's pixel `left` on.
using PutRoutine = void (*)(const TIFFRGBAImage& img, SourceRow in, uint32_t* rasterRow, uint32_t left);

// Grey levels and palette colours. Within a byte the first pixel has the highest bits.
template <typename Pixel, uint32_t kBits>
void PutMapped(const TIFFRGBAImage& img, SourceRow in, uint32_t* rasterRow, uint32_t left) {
    constexpr uint32_t kPerByte = 8 / kBits, kMask = (1 << kBits) - 1;
    Pixel* const out = reinterpret_cast<Pixel*>(rasterRow) + left;
    for (uint32_t x = 0; x < in.count; ++x) {
        const uint32_t shift = (kPerByte - 1 - x % kPerByte) * kBits;
        out[x] = static_cast<Pixel>(img.map[in.channels[0][x / kPerByte] >> shift & kMask]);
    }
}

// Pixels whose samples have a byte or more each, in one plane or in several.
template <auto kCombine>
void PutChannels(const TIFFRGBAImage&, SourceRow in, uint32_t* rasterRow, uint32_t left) {
    const auto [first, second, third, fourth] = in.channels;
    uint32_t* const out = rasterRow + left;
    for (size_t x = 0, at = 0; x < in.count; ++x, at += in.step) {
        out[x] = kCombine(first[at], second[at], third[at], fourth[at]);
    }
}

constexpr uint32_t Opaque(uint8_t red, uint8_t green, uint8_t blue, uint8_t) {
    return PackRgba(red, green, blue);
}

constexpr uint32_t Premultiplied(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return PackRgba(red * alpha / kFullLevel, green * alpha / kFullLevel, blue * alpha / kFullLevel, alpha);
}

constexpr uint32_t RawInks(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black) {
    return std::bit_cast<uint32_t>(Inks{black, yellow, magenta, cyan});
}

// A group holds its luma samples row by row, then Cb and Cr. Groups at the image's edges are stored whole.
void PutYCbCr(const TIFFRGBAImage& img, SourceRow in, uint32_t* rasterRow, uint32_t left) {
    constexpr int kNoChroma = 128;
    const auto rounded = [](int64_t fixed) { return (fixed + (1 << kChromaFractionBits) / 2) >> kChromaFractionBits; };
    const auto level = [](int64_t value) { return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, kFullLevel)); };
    const uint8_t* group = in.channels[0];
    for (uint32_t x = 0; x < in.count; group += in.step) {
        const int cb = group[in.step - 2] - kNoChroma, cr = group[in.step - 1] - kNoChroma;
        const int64_t red = rounded(img.ycbcr.crToRed * cr), blue = rounded(img.ycbcr.cbToBlue * cb);
        const int64_t green = rounded(-img.ycbcr.cbToGreen * cb - img.ycbcr.crToGreen * cr);
        const uint8_t* luma = group + in.lineInGroup * img.groupWidth;
        for (const uint32_t end = std::min(x + img.groupWidth, in.count); x < end; ++x, ++luma) {
            rasterRow[left + x] = PackRgba(level(*luma + red), level(*luma + green), level(*luma + blue));
        }
    }
}

struct PutCase {
    uint16_t photometric;
    uint16_t bits;
    uint16_t channels;  // samples that it takes of each pixel
    PutRoutine put;
    AlphaKind onlyFor = AlphaKind::None;  // None: whatever alpha the image has is left out
};

// The first that fits is taken.
constexpr PutCase kPutCases[] = {
    {PHOTOMETRIC_MINISBLACK, 1, 1, PutMapped<uint8_t, 1>},
    {PHOTOMETRIC_MINISBLACK, 2, 1, PutMapped<uint8_t, 2>},
    {PHOTOMETRIC_MINISBLACK, 4, 1, PutMapped<uint8_t, 4>},
    {PHOTOMETRIC_MINISBLACK, 8, 1, PutMapped<uint8_t, 8>},
    {PHOTOMETRIC_PALETTE, 1, 1, PutMapped<uint32_t, 1>},
    {PHOTOMETRIC_PALETTE, 2, 1, PutMapped<uint32_t, 2>},
    {PHOTOMETRIC_PALETTE, 4, 1, PutMapped<uint32_t, 4>},
    {PHOTOMETRIC_PALETTE, 8, 1, PutMapped<uint32_t, 8>},
    {PHOTOMETRIC_RGB, 8, 4, PutChannels<PackRgba>, AlphaKind::Associated},
    {PHOTOMETRIC_RGB, 8, 4, PutChannels<Premultiplied>, AlphaKind::Unassociated},
    {PHOTOMETRIC_RGB, 8, 3, PutChannels<Opaque>},
    {PHOTOMETRIC_RGB, 16, 3, PutChannels<Opaque>},
    {PHOTOMETRIC_SEPARATED, 8, 4, PutChannels<RawInks>},
    {PHOTOMETRIC_YCBCR, 8, 3, PutYCbCr},
};

uint32_t SamplesInPlane(const TIFFRGBAImage& img) {
    return img.separatePlanes ? 1 : img.samplesperpixel;
}

// 1, 2 or 4 pixels each way, and no higher than wide.
bool HasUsableGroups(const TIFFRGBAImage& img) {
    return std::has_single_bit(img.groupWidth) && std::has_single_bit(img.groupHeight) && img.groupWidth <= 4 &&
           img.groupHeight <= img.groupWidth;
}

const PutCase* PickPutCase(const TIFFRGBAImage& img) {
    if (!HasUsableGroups(img) || (!img.isContig && img.photometric != PHOTOMETRIC_RGB)) return nullptr;
    const uint16_t photometric = KindOfRaster(img) == RasterKind::Grey ? PHOTOMETRIC_MINISBLACK : img.photometric;
    const uint32_t samples = img.isContig ? SamplesInPlane(img) : img.samplesperpixel;
    for (const PutCase& candidate : kPutCases) {
        if (candidate.photometric == photometric && candidate.bits == img.bitspersample &&
            candidate.channels <= samples && (candidate.onlyFor == AlphaKind::None || candidate.onlyFor == img.alpha)) {
            return &candidate;
        }
    }
    return nullptr;
}

uint64_t DivideUp(uint64_t value, uint64_t divisor) {
    return (value + divisor - 1) / divisor;
}

// Holds one block at a time, with as many of its planes as the conversion takes.
class BlockReader {
public:
    BlockReader(const TIFFRGBAImage& img, int channels)
        : img_(img), channels_(channels), planes_(img.isContig ? 1 : channels), tiled_(TIFFIsTiled(img.tif)) {
        width_ = img.width;
        if (tiled_) TIFFGetField(img.tif, TIFFTAG_TILEWIDTH, &width_);
        TIFFGetFieldDefaulted(img.tif, tiled_ ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP, &height_);
        height_ = std::min(height_, img.height);

        constexpr uint32_t kChromaSamples = 2;
        const bool grouped = img.photometric == PHOTOMETRIC_YCBCR;
        const uint32_t samples = grouped ? img.groupWidth * img.groupHeight + kChromaSamples : SamplesInPlane(img);
        step_ = samples * img.bitspersample / 8;
        rowBytes_ = DivideUp(DivideUp(width_, img.groupWidth) * samples * img.bitspersample, 8);
    }

    uint32_t width() const { return width_; }
    const char* kind() const { return tiled_ ? "tile" : "strip"; }
    uint32_t height() const { return height_; }

    // Cleared, because a decompressor may call a block read and leave part of it alone. The block and the raster
    // share the picture's budget, which the header's claims decide before a single byte of pixels has been read.
    bool allocate() {
        const uint64_t rasterBytes = uint64_t{img_.width} * img_.height * sizeof(uint32_t);
        if (!FitsPictureBudget(rasterBytes)) {
            if (rasterBytes > kImageBudget) {
                TIFFError(TIFFFileName(img_.tif), "The picture is too large: %ux%u", img_.width, img_.height);
            }
            return false;
        }
        planeBytes_ = tiled_ ? TIFFTileSize64(img_.tif) : TIFFStripSize64(img_.tif);
        const bool fits = width_ > 0 && height_ > 0 && rowBytes_ <= planeBytes_ && bytesOf(height_) <= planeBytes_ &&
                          planeBytes_ <= (PictureBudget() - rasterBytes) / planes_;
        if (fits) buffer_.reset(static_cast<uint8_t*>(std::calloc(planes_, planeBytes_)));
        if (buffer_) return true;
        TIFFError(TIFFFileName(img_.tif), "No space for %s buffer", tiled_ || planes_ > 1 ? "tile" : "strip");
        return false;
    }

    // The first rows of the block that starts at this pixel.
    bool read(uint32_t left, uint32_t top, uint32_t rows) {
        TIFF* const tif = img_.tif;
        const auto size = static_cast<tmsize_t>(bytesOf(rows));
        for (uint16_t plane = 0; plane < planes_; ++plane) {
            uint8_t* const into = buffer_.get() + plane * planeBytes_;
            const tmsize_t got = tiled_
                                     ? TIFFReadEncodedTile(tif, TIFFComputeTile(tif, left, top, 0, plane), into, size)
                                     : TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, top, plane), into, size);
            if (got < 0) return false;
        }
        return true;
    }

    // Channels that the image lacks repeat its last one.
    SourceRow row(uint32_t line, uint32_t count) const {
        const size_t sampleBytes = img_.bitspersample == 16 ? 2 : 1;
        const uint8_t* const first = buffer_.get() + line / img_.groupHeight * rowBytes_ + sampleBytes - 1;
        SourceRow source{.step = step_, .lineInGroup = line % img_.groupHeight, .count = count};
        for (int channel = 0; channel < kMaxChannels; ++channel) {
            source.channels[channel] =
                first + std::min(channel, channels_ - 1) * (planes_ > 1 ? planeBytes_ : sampleBytes);
        }
        return source;
    }

private:
    uint64_t bytesOf(uint32_t rows) const { return DivideUp(rows, img_.groupHeight) * rowBytes_; }

    const TIFFRGBAImage& img_;
    const int channels_, planes_;
    const bool tiled_;
    uint32_t width_ = 0, height_ = 0;
    size_t step_ = 0;
    uint64_t rowBytes_ = 0;  // of a row of groups, where pixels come in groups
    uint64_t planeBytes_ = 0;
    MemoryBlock buffer_;
};

// False when the raster cannot be had.
bool ReadBlocks(TIFFRGBAImage& img, BlockReader& blocks, PutRoutine put, Image& image) {
    constexpr int kWordBytes = sizeof(uint32_t);
    for (uint32_t top = 0; top < img.height; top += blocks.height()) {
        const uint32_t rows = std::min(blocks.height(), img.height - top);
        for (uint32_t left = 0, columns = 0; left < img.width; left += columns) {
            if (!blocks.read(left, top, rows)) {
                // Said only when libtiff has not said why. Without a single block there is no picture.
                if (!image.pixels) TIFFError(TIFFFileName(img.tif), "Read error on %s 0", blocks.kind());
                return true;
            }
            // Each block is read once and in order, since some decompressors know only how to go on from where they
            // are; so the first is the proof that the file holds pixels, before the raster's room is taken.
            if (!image.pixels && !AllocImage(image, img.width, img.height, kWordBytes)) return false;
            uint32_t* const raster = reinterpret_cast<uint32_t*>(image.pixels.get());
            columns = std::min(blocks.width(), img.width - left);
            for (uint32_t line = 0; line < rows; ++line) {
                const size_t y = img.bottomUp ? top + line : img.height - 1 - (top + line);
                uint32_t* const rasterRow = raster + y * img.width;
                // A row counts as filled from its first tile on, and the next may never come.
                if (left == 0 && columns < img.width) std::fill_n(rasterRow, img.width, 0);
                put(img, blocks.row(line, columns), rasterRow, left);
            }
            img.firstRow = img.bottomUp ? 0 : img.height - (top + rows);
            img.endRow = img.firstRow + top + rows;
        }
    }
    return true;
}

}  // namespace

bool TIFFRGBAImageGet(TIFFRGBAImage& img, Image& raster) {
    const PutCase* putCase = PickPutCase(img);
    if (!putCase) {
        TIFFError(TIFFFileName(img.tif), "No \"put\" routine setupl; probably can not handle image format");
        return false;
    }
    BlockReader blocks(img, putCase->channels);
    return blocks.allocate() && ReadBlocks(img, blocks, putCase->put, raster);
}

}  // namespace korvala
