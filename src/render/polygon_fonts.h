// The three built-in font families of AsciiText records, as ready-made triangles. tools/fonts generates their data
// during the build. Lengths are in font units, with y up and the base line at 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace korvala {

struct GlyphPoint {
    int16_t x, y;

    bool operator==(const GlyphPoint&) const = default;
};

using GlyphTriangle = std::array<GlyphPoint, 3>;  // clockwise

// Names a glyph that has triangles of its own.
struct GlyphComponent {
    uint16_t glyph;
    GlyphPoint offset;
};

// An accented letter has components in place of triangles, and a space has neither.
struct Glyph {
    int16_t advance;
    std::span<const GlyphTriangle> triangles;
    std::span<const GlyphComponent> components;
};

struct PolygonFont {
    int16_t unitsPerEm;
    std::span<const Glyph> glyphs;           // the first is the box that stands for a missing one
    std::array<uint16_t, 256> characterMap;  // from Latin-1 to glyph

    const Glyph& operator[](char c) const { return glyphs[characterMap[static_cast<uint8_t>(c)]]; }
};

// Serif, sans-serif, typewriter.
extern const std::array<PolygonFont, 3> kPolygonFonts;

}  // namespace korvala
