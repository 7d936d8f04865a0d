#include <algorithm>

#include "fonts/formats.h"
#include "fonts/shape.h"
#include "output/output.h"
#include "render/glf_font.h"

namespace korvala {
namespace {

// A symbol is drawn around the origin, within about -1..1.
constexpr float kEmSize = 2;
constexpr float kBaseLine = -0.6f;

// In ems. A symbol's counts are bytes, so an intricate one gets coarser until it fits.
constexpr double kFinestTolerance = 0.001, kCoarsestTolerance = 0.1, kToleranceStep = 1.2;

// The pen moves by the extents of the symbols, so two vertices that belong to no contour mark the glyph's margins.
Shape SymbolShape(const Typeface& typeface, int glyph) {
    for (double tolerance = kFinestTolerance; tolerance < kCoarsestTolerance; tolerance *= kToleranceStep) {
        Shape shape = Triangulate(typeface.outline(glyph, tolerance));
        shape.vertices.push_back({0, 0});
        shape.vertices.push_back({static_cast<int16_t>(typeface.advance(glyph)), 0});
        if (std::max(shape.vertices.size(), shape.triangles.size()) <= kGlfMaxCount) return shape;
    }
    FailGenerator("a glyph has too many points for a GLF file");
}

void WriteSymbol(LittleEndianWriter& out, const Typeface& typeface, int code) {
    const int glyph = typeface.glyphOf(code);
    const Shape shape = SymbolShape(typeface, glyph);
    const float scale = kEmSize / typeface.unitsPerEm();
    const float middle = typeface.advance(glyph) / 2.0f;

    out.u8(code);
    out.u8(shape.vertices.size());
    out.u8(shape.triangles.size());
    out.u8(shape.contourEnds.size());
    for (const GlyphPoint vertex : shape.vertices) {
        out.f32((vertex.x - middle) * scale);
        out.f32(vertex.y * scale + kBaseLine);
    }
    for (const auto& triangle : shape.triangles) {
        for (const size_t index : triangle) out.u8(index);
    }
    for (const size_t index : shape.contourEnds) out.u8(index);
}

}  // namespace

std::string GlfFile(const Typeface& typeface, std::string_view name) {
    LittleEndianWriter symbols;
    size_t count = 0;
    for (int code = 0; code <= UINT8_MAX; ++code) {
        if (code == ' ' || typeface.glyphOf(code) == 0) continue;
        WriteSymbol(symbols, typeface, code);
        ++count;
    }

    LittleEndianWriter header{std::string(kGlfMagic).append(name)};
    header.bytes.resize(kGlfMagic.size() + kGlfNameSize);
    header.u8(count);
    header.zeros(kGlfReservedSize);
    return header.bytes + symbols.bytes;
}

}  // namespace korvala
