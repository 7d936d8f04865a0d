// Turns the strips or tiles of an open TIFF image into a raster, whatever its colours, depth and layout. libtiff only
// decompresses them. (It has functions of the same names, outside our namespace; they would lose grey and CMYK.)
#pragma once

#include <tiffio.h>

#include <array>
#include <cstdint>
#include <string>

#include "image/raster.h"
#include "instance/scene_tables.h"

namespace korvala {

enum class AlphaKind { None, Associated, Unassociated };

inline constexpr int kChromaFractionBits = 16;

// How much of Cb and Cr is added to red and blue and taken from green, in fixed point.
struct ChromaWeights {
    int64_t crToRed, cbToBlue, crToGreen, cbToGreen;
};

struct TIFFRGBAImage {
    TIFF* tif = nullptr;
    uint32_t width = 0, height = 0;
    uint16_t photometric = 0;  // these two as the decompressor delivers them, which is not always as the file has them
    uint16_t bitspersample = 0;
    uint16_t samplesperpixel = 0;
    AlphaKind alpha = AlphaKind::None;
    bool separatePlanes = false;
    bool isContig = true;  // all that makes a colour lies in the first plane
    bool bottomUp = false;

    std::array<uint32_t, 256> map{};  // from a sample to its grey level, or to its colour in the palette

    // YCbCr pixels come in groups that share their Cb and Cr.
    uint16_t groupWidth = 1, groupHeight = 1;
    ChromaWeights ycbcr{};

    // The raster rows that TIFFRGBAImageGet has filled.
    uint32_t firstRow = 0, endRow = 0;
};

// Looks at the tags. An image that is refused gives false and the reason.
[[nodiscard]] bool TIFFRGBAImageBegin(TIFFRGBAImage& img, TIFF* tif, std::string& reason);

// Fills a raster of the image's size, up to the first strip or tile that cannot be read. A header may claim any size,
// so the raster, a word per pixel, is only made once the first block has been read. False when it could not even
// start. Either failure is reported through TIFFError; a raster that cannot be had is not.
[[nodiscard]] bool TIFFRGBAImageGet(TIFFRGBAImage& img, Image& raster);

RasterKind KindOfRaster(const TIFFRGBAImage& img);

}  // namespace korvala
