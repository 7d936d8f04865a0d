// TIFF files: from the file to a raster, and from the raster to RGB or RGBA, with colour management or without.

#include <algorithm>
#include <cstring>

#include "image/colour_management.h"
#include "image/tiff_file.h"
#include "image/tiff_raster.h"
#include "instance/pixels.h"

namespace korvala {
namespace {

constexpr int kRasterComponents = sizeof(uint32_t);

const char* KindName(uint16_t photometric) {
    switch (photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK: return "Black/White";
        case PHOTOMETRIC_RGB: return "RGB";
        case PHOTOMETRIC_PALETTE: return "Palette";
        case PHOTOMETRIC_SEPARATED: return "CMYK";
        default: return "?";
    }
}

std::span<const uint8_t> EmbeddedProfile(TIFF* tif) {
    uint32_t size = 0;
    uint8_t* bytes = nullptr;
    TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &bytes);
    return {bytes, size};
}

uint32_t* WordsOf(const Image& image) {
    return reinterpret_cast<uint32_t*>(image.pixels.get());
}

// The row as RGBA words: the raster's own where it has them, else those made in `spare`.
const uint32_t* PlainColours(RasterKind kind, const uint32_t* row, std::span<uint32_t> spare) {
    if (kind == RasterKind::Colour) return row;
    if (kind == RasterKind::Grey) {
        const auto* levels = reinterpret_cast<const uint8_t*>(row);
        std::transform(levels, levels + spare.size(), spare.data(),
                       [](uint8_t grey) { return PackRgba(grey, grey, grey); });
    } else {
        std::transform(row, row + spare.size(), spare.data(), [](uint32_t word) {
            const auto inks = std::bit_cast<Inks>(word);
            const auto light = [&](uint32_t ink) { return kFullLevel - std::min(ink + inks.black, kFullLevel); };
            return PackRgba(light(inks.cyan), light(inks.magenta), light(inks.yellow));
        });
    }
    return spare.data();
}

// The pixels may begin at or before the words, and overlap them.
void StorePixels(const uint32_t* words, size_t count, int components, uint8_t* pixels) {
    if (components == kRasterComponents) {
        std::memmove(pixels, words, count * sizeof *words);
        return;
    }
    // Whole words are faster to store, and each pixel overwrites the alpha of the one before.
    for (size_t x = 0; x + 1 < count; ++x, pixels += components) std::memmove(pixels, words + x, sizeof *words);
    std::memmove(pixels, words + count - 1, components);
}

// Turns the raster, which the image holds, into its pixels. No row grows, so this needs no second image.
bool TiffColorManage(bool cms, const TIFFRGBAImage& img, ImageResult& result) {
    Image& image = result.image;
    Image spareRow;
    if (!AllocImage(spareRow, img.width, 1, kRasterComponents)) return false;
    const std::span<uint32_t> spare(WordsOf(spareRow), img.width);

    const RasterKind kind = KindOfRaster(img);
    ColourTransform transform = cms ? OpenColourTransform(kind, EmbeddedProfile(img.tif), result) : nullptr;
    image.components = img.alpha == AlphaKind::None ? 3 : 4;
    image.premultiplied = image.components == 4;  // as the raster holds them
    for (size_t y = img.firstRow; y < img.endRow; ++y) {
        const uint32_t* row = WordsOf(image) + y * img.width;
        if (transform && !transform(row, spare)) transform = nullptr;
        StorePixels(transform ? spare.data() : PlainColours(kind, row, spare), img.width, image.components,
                    ImageRow(image, y));
    }
    std::fill(ImageRow(image, 0), ImageRow(image, img.firstRow), 0);
    std::fill(ImageRow(image, img.endRow), ImageRow(image, img.height), 0);
    return ResizePixels(image.pixels, image.width, image.height, image.components);
}

bool Decode(TIFF* tif, bool cms, ImageResult& result) {
    TIFFRGBAImage img;
    if (std::string reason; !TIFFRGBAImageBegin(img, tif, reason)) {
        TIFFError(TIFFFileName(tif), "%s", reason.c_str());
        return false;
    }
    // Without a single row there is no picture, however large the header says it is.
    Image& image = result.image;
    if (!TIFFRGBAImageGet(img, image) || img.endRow == img.firstRow) return false;
    image.info = Format("%ux%u %s%s TIFF", img.width, img.height, KindName(img.photometric),
                        img.alpha == AlphaKind::None ? "" : "A");
    ImageStatus(result, "%s", image.info.c_str());
    return TiffColorManage(cms, img, result);
}

}  // namespace

ImageResult ReadTIFFImage(const ImageFile& file) {
    ImageResult result;
    TiffErrors errors;
    MemoryTiffSource source{file.bytes};
    const TiffHandle tif = TIFFOpenMemory(source);
    std::optional<PendingBox> box = errors.take();
    if (tif && !Decode(tif.get(), file.cms, result)) result.image.pixels.reset();
    // What stopped the decoding matters more than a bad tag that did not.
    if (auto later = errors.take()) box = std::move(later);
    if (box) result.messages.boxes.insert(result.messages.boxes.begin(), std::move(*box));
    return result;
}

}  // namespace korvala
