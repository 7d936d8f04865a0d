// Colours with their alpha multiplied in, as a TIFF raster holds them and as compositing wants them, and colours
// without, as OpenGL's texture environments and colour profiles take them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "image/raster.h"
#include "instance/scene_tables.h"

namespace korvala {

// Truncated, as the raster does it.
constexpr uint32_t PremultipliedLevel(uint32_t level, uint32_t alpha) {
    return level * alpha / kFullLevel;
}

// The middle of the levels that multiply to this one, so that multiplying again gives it back. Nothing is left of
// the colour of what cannot be seen, and it becomes black.
constexpr uint32_t StraightLevel(uint32_t level, uint32_t alpha) {
    if (alpha == 0) return 0;
    const uint32_t lowest = (level * kFullLevel + alpha - 1) / alpha;
    const uint32_t highest = ((level + 1) * kFullLevel - 1) / alpha;
    return std::min((lowest + highest) / 2, kFullLevel);
}

// For words as PackRgba makes them.
constexpr uint32_t EachColourLevel(uint32_t word, uint32_t (*level)(uint32_t, uint32_t)) {
    const uint32_t alpha = word >> 24;
    return PackRgba(level(word & 0xFF, alpha), level(word >> 8 & 0xFF, alpha), level(word >> 16 & 0xFF, alpha), alpha);
}
constexpr uint32_t PremultipliedWord(uint32_t word) {
    return EachColourLevel(word, PremultipliedLevel);
}
constexpr uint32_t StraightWord(uint32_t word) {
    return EachColourLevel(word, StraightLevel);
}

// Divides the alpha out of the colours of a premultiplied RGBA image, in place. What cannot be seen, whose colour is
// lost, takes that of the nearest pixel that can.
void StraightenAlpha(Image& image);

}  // namespace korvala
