// A TrueType font as polygons, read with FreeType. Lengths are in font units.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <vector>

#include "render/polygon_fonts.h"

namespace korvala {

using Contour = std::vector<GlyphPoint>;  // closed: the last point leads back to the first

// Of ASCII and Latin-1.
constexpr bool IsPrintable(int code) {
    return (code >= ' ' && code <= '~') || (code >= 0xA0 && code <= 0xFF);
}

// Glyphs go by their number in the font file, in which 0 is the box for a missing one.
class Typeface {
public:
    explicit Typeface(const std::filesystem::path& file);
    ~Typeface() { FT_Done_FreeType(library_); }
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    int unitsPerEm() const { return face_->units_per_EM; }
    int glyphOf(int code) const { return IsPrintable(code) ? FT_Get_Char_Index(face_, code) : 0; }
    int advance(int glyph) const { return load(glyph, 0)->metrics.horiAdvance; }

    // Curves become chords that stray from them by no more than the tolerance, given in ems.
    std::vector<Contour> outline(int glyph, double tolerance) const;
    // Empty unless the glyph is put together from plain glyphs by shifting them.
    std::vector<GlyphComponent> components(int glyph) const;

private:
    FT_GlyphSlot load(int glyph, int flags) const;

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace korvala
