#include "render/ascii_text.h"

#include "platform/gl.h"
#include "render/draw_state.h"
#include "render/polygon_fonts.h"

namespace korvala {
namespace {

enum Justification { kLeft, kCentre, kRight };

// A sixth word may follow, which is not used.
struct AsciiTextPayload {
    float spacing;  // between base lines, in sizes
    int32_t justification;
    float unusedWidth;
    float size;  // of the em
    int32_t family;
};

struct TextParameters {
    const PolygonFont& font;
    float scale;  // from font units
    int justification;
};

// Returns the number of triangles.
int64_t DrawGlyphTriangles(std::span<const GlyphTriangle> triangles, float x, float y, float scale) {
    if (triangles.empty()) return 0;
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 0, 1);
    for (const auto [a, b, c] : triangles) {
        // Sending the corners in reverse flips the stored winding, which decides the side that
        // OpenGL takes as the front.
        for (const GlyphPoint point : {c, b, a}) glVertex2f(x + scale * point.x, y + scale * point.y);
    }
    glEnd();
    return std::ssize(triangles);
}

// Where a line begins, in font units.
int64_t LineStart(const TextParameters& parameters, std::string_view line) {
    // An unknown justification counts as left.
    if (parameters.justification != kCentre && parameters.justification != kRight) return 0;
    int64_t width = 0;
    for (const char c : line) width += parameters.font[c].advance;
    return parameters.justification == kCentre ? -width / 2 : -width;
}

// Returns the number of triangles.
int64_t DrawTextString(const TextParameters& parameters, std::string_view line, float y) {
    const float scale = parameters.scale;
    int64_t pen = LineStart(parameters, line);
    int64_t triangles = 0;
    for (const char c : line) {
        const Glyph& glyph = parameters.font[c];
        triangles += DrawGlyphTriangles(glyph.triangles, scale * pen, y, scale);
        // A component adds its own triangles only: its components are not followed and its advance
        // does not move the pen.
        for (const auto [index, offset] : glyph.components) {
            triangles += DrawGlyphTriangles(parameters.font.glyphs[index].triangles, scale * (pen + offset.x),
                                            y + scale * offset.y, scale);
        }
        pen += glyph.advance;
    }
    return triangles;
}

}  // namespace

void DrawAsciiText(WndProp* wp, RecordHeader&, WordReader in) {
    if (!wp->This->renderingEnabled || !wp->text.data() || !in.has<AsciiTextPayload>()) return;
    const auto payload = in.read<AsciiTextPayload>();
    // An unknown family falls back to font 0, which keeps the index inside the table.
    const bool knownFamily = payload.family >= 0 && payload.family < std::ssize(kPolygonFonts);
    const PolygonFont& font = kPolygonFonts[knownFamily ? payload.family : 0];
    const TextParameters parameters{font, payload.size / font.unitsPerEm, payload.justification};

    UsePlainMaterial(wp);
    wp->primitiveCount += DrawTextString(parameters, wp->text, 0);
    for (int i = 0; i < wp->textLineCount; ++i) {
        // With size 10 and spacing 1.5 the further lines lie at -15, -30 and so on.
        wp->primitiveCount += DrawTextString(parameters, wp->textLines[i], -(i + 1) * payload.size * payload.spacing);
    }
}

}  // namespace korvala
