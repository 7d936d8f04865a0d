/*
 * Reads glyphs through FreeType and flattens their curves into polygons of whole font units.
 * FreeType walks an outline and calls MoveTo, LineTo and ConicTo, which add points to a Flattener.
 * Glyphs come through load, which refills the face's one slot, so a slot's content lasts only
 * until the next load.
 */
#include "fonts/typeface.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "output/output.h"

namespace korvala {
namespace {

struct Flattener {
    // In font units: 0.001 em of a font with 2048 units per em is 2.048.
    double tolerance;
    std::vector<Contour> contours;

    // Needs an open contour, which MoveTo provides.
    void add(double x, double y) {
        contours.back().push_back({static_cast<int16_t>(std::lround(x)), static_cast<int16_t>(std::lround(y))});
    }
};

// 0 tells FreeType to go on, and anything else ends the walk with an error.
int LineTo(const FT_Vector* to, void* flattener) {
    static_cast<Flattener*>(flattener)->add(to->x, to->y);
    return 0;
}

int MoveTo(const FT_Vector* to, void* flattener) {
    static_cast<Flattener*>(flattener)->contours.emplace_back();
    return LineTo(to, flattener);
}

// The gap between a parabola and its chords shrinks with the square of their number.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* context) {
    Flattener& flattener = *static_cast<Flattener*>(context);
    const GlyphPoint from = flattener.contours.back().back();
    const double gap = std::hypot(from.x - 2 * control->x + to->x, from.y - 2 * control->y + to->y) / 4;
    // A curve from (0, 0) by (100, 100) to (200, 0) has a gap of 200 / 4 = 50, and a tolerance of
    // 2 makes that sqrt(25) = 5 chords. A straight one has no gap but still needs one chord to
    // reach its end.
    const int chords = std::max(1, static_cast<int>(std::ceil(std::sqrt(gap / flattener.tolerance))));
    // Starts at 1 because the curve's first point is already in the contour.
    for (int chord = 1; chord <= chords; ++chord) {
        const double t = static_cast<double>(chord) / chords;
        const auto at = [t](double a, double b, double c) {
            return std::lerp(std::lerp(a, b, t), std::lerp(b, c, t), t);
        };
        flattener.add(at(from.x, control->x, to->x), at(from.y, control->y, to->y));
    }
    return 0;
}

// TrueType curves are quadratic. The error makes outline end the program.
int RefuseCubic(const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) {
    return FT_Err_Invalid_Outline;
}

}  // namespace

Typeface::Typeface(const std::filesystem::path& file) {
    if (FT_Init_FreeType(&library_) || FT_New_Face(library_, file.string().c_str(), 0, &face_)) {
        FailGenerator("cannot read the font " + file.string());
    }
}

FT_GlyphSlot Typeface::load(int glyph, int flags) const {
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | flags)) FailGenerator("cannot load a glyph");
    return face_->glyph;
}

std::vector<Contour> Typeface::outline(int glyph, double tolerance) const {
    constexpr FT_Outline_Funcs kSteps{MoveTo, LineTo, ConicTo, RefuseCubic};
    Flattener flattener{tolerance * unitsPerEm()};
    if (FT_Outline_Decompose(&load(glyph, 0)->outline, &kSteps, &flattener)) FailGenerator("not a TrueType outline");
    return flattener.contours;
}

std::vector<GlyphComponent> Typeface::components(int glyph) const {
    // FT_LOAD_NO_RECURSE keeps a composite glyph as a list of parts instead of merging them.
    const auto isComposite = [this](int g) { return load(g, FT_LOAD_NO_RECURSE)->format == FT_GLYPH_FORMAT_COMPOSITE; };
    if (!isComposite(glyph)) return {};

    constexpr FT_UInt kTransformed = FT_SUBGLYPH_FLAG_SCALE | FT_SUBGLYPH_FLAG_XY_SCALE | FT_SUBGLYPH_FLAG_2X2;
    std::vector<GlyphComponent> parts;
    // The slot still holds the glyph from the check above.
    for (FT_UInt i = 0; i < face_->glyph->num_subglyphs; ++i) {
        FT_Int part, x, y;
        FT_UInt flags;
        FT_Matrix transform;
        if (FT_Get_SubGlyph_Info(face_->glyph, i, &part, &flags, &x, &y, &transform)) return {};
        // A part that is scaled, or placed by matching points, cannot be given as a shift, so the
        // whole glyph counts as not composed.
        if (flags & kTransformed || !(flags & FT_SUBGLYPH_FLAG_ARGS_ARE_XY_VALUES)) return {};
        parts.push_back({static_cast<uint16_t>(part), {static_cast<int16_t>(x), static_cast<int16_t>(y)}});
    }
    // Must follow the loop, since it loads the parts into the slot that the loop reads.
    if (std::ranges::any_of(parts, isComposite, &GlyphComponent::glyph)) return {};
    return parts;
}

}  // namespace korvala
