// From a glyph's outline to triangles, by GLU's tessellator.
#pragma once

#include <array>
#include <vector>

#include "fonts/typeface.h"

namespace korvala {

// Triangles and outer contours run clockwise, the contours of holes the other way.
struct Shape {
    std::vector<GlyphPoint> vertices;  // contour after contour
    std::vector<size_t> contourEnds;   // the last vertex of each
    std::vector<std::array<size_t, 3>> triangles;
};

// Contours that overlap, such as a letter's and its cedilla's, are merged.
Shape Triangulate(const std::vector<Contour>& outline);

}  // namespace korvala
