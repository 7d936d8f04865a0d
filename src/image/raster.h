// The pixels that a TIFF image becomes on its way to the screen. Grey and CMYK keep their own values for colour
// management. Rows are bottom-up, and each has room for one word per pixel.
#pragma once

#include <bit>
#include <cstdint>

namespace korvala {

enum class RasterKind {
    Colour,  // a word per pixel: see PackRgba
    Grey,    // a byte per pixel, at the start of the row
    Cmyk,    // a word per pixel: see Inks
};

inline constexpr uint32_t kFullLevel = 255;

// The bytes of such a word lie in memory as R, G, B, A.
constexpr uint32_t PackRgba(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha = kFullLevel) {
    return red | green << 8 | blue << 16 | alpha << 24;
}

inline constexpr uint32_t kAlphaMask = PackRgba(0, 0, 0);

// Cyan is the most significant byte of the word.
struct Inks {
    uint8_t black, yellow, magenta, cyan;
};

static_assert(std::endian::native == std::endian::little && sizeof(Inks) == sizeof(uint32_t));

}  // namespace korvala
