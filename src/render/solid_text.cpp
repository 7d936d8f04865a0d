/*
 * Letters are drawn at the origin of a matrix that moves right after each one, by the advance
 * worked out from that character and its successor. A letter is two triangulated faces joined by a
 * wall along its contours, with optional black edges on top.
 */
#include "render/solid_text.h"

#include <cmath>

#include "platform/gl.h"

namespace korvala {
namespace {

constexpr float kSymbolDepth = 0.1f;
constexpr float kBack = 1, kFront = kBack + kSymbolDepth;
constexpr float kSpaceSize = 2;

using Contour = std::span<const GlfVertex>;

// Null for what is drawn as a space.
const GlfSymbol* FindSymbol(const GlfFont& font, char c) {
    return c != ' ' && font[c] ? &*font[c] : nullptr;
}

template <typename Function>
void ForEachContour(const GlfSymbol& symbol, Function function) {
    // The ends are inclusive indices into one shared vertex array: ends 3 and 7 give vertices 0 to
    // 3, then 4 to 7.
    size_t first = 0;
    for (const size_t last : symbol.contourEnds) {
        function(Contour(symbol.vertices).subspan(first, last + 1 - first));
        first = last + 1;
    }
}

void Vertex(GlfVertex vertex, float z) {
    glVertex3f(vertex.x, vertex.y, z);
}

void BackToFront(GlfVertex vertex) {
    Vertex(vertex, kBack);
    Vertex(vertex, kFront);
}

void GlfDrawSolidSymbol(const GlfSymbol& symbol) {
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 0, 1);
    for (const auto [a, b, c] : symbol.triangles) {
        // Reversed against the back face below, so that the two faces wind in opposite directions.
        for (const uint8_t index : {c, b, a}) Vertex(symbol.vertices[index], kFront);
    }
    glNormal3f(0, 0, -1);
    for (const auto& triangle : symbol.triangles) {
        for (const uint8_t index : triangle) Vertex(symbol.vertices[index], kBack);
    }
    glEnd();

    ForEachContour(symbol, [](Contour contour) {
        glBegin(GL_QUAD_STRIP);
        for (const GlfVertex vertex : contour) {
            glNormal3f(vertex.x, vertex.y, 0);
            BackToFront(vertex);
        }
        // Repeats the first pair, without which the wall would lack its last quad.
        BackToFront(contour.front());
        glEnd();
    });
}

void GlfDrawWiredSymbol(const GlfSymbol& symbol) {
    // Saves lighting and the current colour, so that the next letter's solid part is not drawn
    // black and unlit.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glColor4f(0, 0, 0, 1);
    ForEachContour(symbol, [](Contour contour) {
        for (const float z : {kBack, kFront}) {
            glBegin(GL_LINE_LOOP);
            for (const GlfVertex vertex : contour) Vertex(vertex, z);
            glEnd();
        }
        glBegin(GL_LINES);
        for (const GlfVertex vertex : contour) BackToFront(vertex);
        glEnd();
    });
    glPopAttrib();
}

}  // namespace

float GlfAdvance(const GlfFont& font, std::string_view text) {
    const GlfSymbol* symbol = FindSymbol(font, text[0]);
    if (!symbol) return kSpaceSize;
    const GlfSymbol* next = text.size() > 1 ? FindSymbol(font, text[1]) : nullptr;
    // With maxX 0.8 and the next minX -0.7 the pen moves 1.5. Before a space, or at the end, it
    // moves 0; the space then adds its own 2.
    return next ? std::abs(symbol->maxX) + std::abs(next->minX) : 0;
}

void GlfDrawSolidString(const GlfFont& font, std::string_view text, bool contouring) {
    if (text.empty()) return;
    glPushMatrix();
    // With minX -0.7 the origin moves to -0.3, which puts the left edge at -1. A leading space
    // shifts nothing.
    if (const GlfSymbol* first = FindSymbol(font, text[0])) glTranslatef(std::abs(first->minX) - 1, 0, 0);
    for (; !text.empty(); text.remove_prefix(1)) {
        if (const GlfSymbol* symbol = FindSymbol(font, text[0])) {
            GlfDrawSolidSymbol(*symbol);
            if (contouring) GlfDrawWiredSymbol(*symbol);
        }
        glTranslatef(GlfAdvance(font, text), 0, 0);
    }
    glPopMatrix();
}

}  // namespace korvala
