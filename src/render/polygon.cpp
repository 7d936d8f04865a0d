/*
 * Draws one polygon, which may be concave, by passing its outline through the GLU tessellator.
 * DrawPolygon splits the payload into face attributes and corners, refuses outlines with values
 * that are not finite and large ones that cross themselves, and then feeds the tessellator the
 * corner numbers as handles. The callbacks turn these back into corners and read colours, normals
 * and positions straight from the payload, so the TessPolygon must last until gluTessEndPolygon
 * returns.
 */
#include "render/polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "instance/scope_exit.h"
#include "render/vertex_items.h"

namespace korvala {
namespace {

struct TessPolygon {
    Attributes face, corner;
    WordReader faceItems, corners;

    int cornerWords() const { return corner.words() + kVertexWords; }
    // Words left over at the end are dropped: at 4 words a corner, 14 words make 3 corners.
    int cornerCount() const { return corners.remaining() / cornerWords(); }

    WordReader cornerAt(int index) const { return corners.after(index * cornerWords()); }
    Vec3 position(int index) const { return cornerAt(index).after(corner.words()).vec3(); }
};

// Takes the reader by reference, so that afterwards it stands at what follows the attributes,
// which for a corner is its position.
void SendOpaque(const Attributes& attributes, WordReader& in) {
    if (attributes.colour) SetPackedColour(in.word(), std::numeric_limits<GLubyte>::max());
    if (attributes.normal) SendNormal(in);
}

// A corner's number travels through the tessellator as its data pointer, which must not be null.
void* CornerHandle(int index) {
    return reinterpret_cast<void*>(intptr_t{index} + 1);
}

int CornerIndex(void* handle) {
    return static_cast<int>(reinterpret_cast<intptr_t>(handle) - 1);
}

void KORVALA_GL_CALL TessBegin(GLenum type, const TessPolygon* polygon) {
    glBegin(type);
    // The tessellator may begin several primitives for one polygon, and each needs the face's
    // attributes from their start, hence the copy.
    WordReader in = polygon->faceItems;
    SendOpaque(polygon->face, in);
}

void KORVALA_GL_CALL TessVertex(void* handle, const TessPolygon* polygon) {
    // Corners that the tessellator made itself, where edges cross, have no handle.
    if (!handle) return;
    WordReader in = polygon->cornerAt(CornerIndex(handle));
    SendOpaque(polygon->corner, in);
    SendVertex(in);
}

void KORVALA_GL_CALL TessEnd(const TessPolygon*) {
    glEnd();
}

// The cast drops the signature, so nothing checks that a function fits its `which`. The _DATA
// kinds pass the pointer given to gluTessBeginPolygon as the last argument.
template <typename Function>
void SetCallback(GLUtesselator* tessellator, GLenum which, Function* function) {
    gluTessCallback(tessellator, which, reinterpret_cast<void(KORVALA_GL_CALL*)()>(function));
}

// The tessellator orders the corners, and loses its way among values that have no order.
bool IsFinite(const TessPolygon& polygon) {
    for (int index = 0; index < polygon.cornerCount(); ++index) {
        if (!std::isfinite(VecLength(polygon.position(index)))) return false;
    }
    return true;
}

// Not of unit length, and zero for an outline without area.
std::array<double, 3> AreaNormal(const TessPolygon& polygon) {
    // Sums over the edges, the closing one first, so at least one corner is needed. For the square
    // (0, 0), (1, 0), (1, 1), (0, 1) in x and y, only the edge from (1, 1) to (0, 1) adds to z: (1
    // - 0) * (1 + 1) = 2, twice the area.
    std::array<double, 3> normal{};
    Vec3 from = polygon.position(polygon.cornerCount() - 1);
    for (int index = 0; index < polygon.cornerCount(); ++index) {
        const Vec3 to = polygon.position(index);
        for (int axis = 0; axis < 3; ++axis) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            normal[axis] += (double{from[u]} - to[u]) * (double{from[v]} + to[v]);
        }
        from = to;
    }
    return normal;
}

// The outline seen along one axis. Crossings are sought by halving runs of edges for as long as their boxes overlap.
struct FlatOutline {
    struct Point {
        double u, v;
    };
    // Covers corners `first` to `first + edges`, so 3 edges from corner 2 span corners 2 to 5.
    struct Run {
        int first, edges;
        Point low, high;
    };

    const TessPolygon& polygon;
    int axis;

    Point point(int index) const {
        // The remainder lets the last edge lead back to corner 0.
        const Vec3 position = polygon.position(index % polygon.cornerCount());
        return {position[(axis + 1) % 3], position[(axis + 2) % 3]};
    }

    Run run(int first, int edges) const {
        Point low = point(first), high = low;
        for (int index = first + 1; index <= first + edges; ++index) {
            const Point p = point(index);
            low = {std::min(low.u, p.u), std::min(low.v, p.v)};
            high = {std::max(high.u, p.u), std::max(high.v, p.v)};
        }
        return {first, edges, low, high};
    }

    // Both halves hold the middle corner, and 5 edges split into 2 and 3. A single edge must not
    // come here, as its front half would be empty.
    std::pair<Run, Run> halves(const Run& whole) const {
        const int half = whole.edges / 2;
        return {run(whole.first, half), run(whole.first + half, whole.edges - half)};
    }

    // Tells whether the other edge's ends lie on opposite sides of the line through this one: for
    // (0, 0) to (2, 0), the ends (1, 1) and (1, -1) give 2 and -2. An end on the line gives 0 and
    // does not count, so neighbouring edges, which share a corner, do not cross.
    bool separatesEnds(int edge, int otherEdge) const {
        const Point a = point(edge), b = point(edge + 1);
        const auto side = [&](Point p) { return (b.u - a.u) * (p.v - a.v) - (b.v - a.v) * (p.u - a.u); };
        return side(point(otherEdge)) * side(point(otherEdge + 1)) < 0;
    }

    bool cross(const Run& a, const Run& b) const {
        // Keeps the longer run in `a`, so that once `a` is down to one edge, `b` is too.
        if (a.edges < b.edges) return cross(b, a);
        if (a.high.u < b.low.u || b.high.u < a.low.u || a.high.v < b.low.v || b.high.v < a.low.v) return false;
        if (a.edges == 1) return separatesEnds(a.first, b.first) && separatesEnds(b.first, a.first);
        const auto [front, back] = halves(a);
        return cross(front, b) || cross(back, b);
    }

    bool crossesItself(const Run& whole) const {
        if (whole.edges == 1) return false;
        const auto [front, back] = halves(whole);
        return cross(front, back) || crossesItself(front) || crossesItself(back);
    }
};

// The tessellator draws nothing of an outline that crosses itself, but first works out every crossing, which for a
// tangle of a few thousand corners takes minutes. It is made to look from the same side as the check did.
bool ScreenLargeOutline(const TessPolygon& polygon, GLUtesselator* tessellator) {
    constexpr int kHarmlessCorners = 32;
    if (polygon.cornerCount() <= kHarmlessCorners) return true;
    const std::array<double, 3> normal = AreaNormal(polygon);
    const auto largest = std::ranges::max_element(normal, {}, [](double value) { return std::abs(value); });
    // Flattens along the largest component, whatever its sign: a normal of (0.5, -3, 1) gives axis
    // 1 and leaves coordinates 2 and 0.
    const FlatOutline outline{polygon, static_cast<int>(largest - normal.begin())};
    gluTessNormal(tessellator, normal[0], normal[1], normal[2]);
    return *largest != 0 && !outline.crossesItself(outline.run(0, polygon.cornerCount()));
}

}  // namespace

void DrawPolygon(Bindings bindings, WordReader in) {
    const Attributes face{.colour = bindings.colours == Colours::PerFace,
                          .normal = bindings.normals == Normals::PerFace || bindings.normals == Normals::Automatic};
    const Attributes corner{.colour = bindings.colours == Colours::PerVertex,
                            .normal = bindings.normals == Normals::PerVertex};
    if (!in.has(face.words())) return;
    TessPolygon polygon{face, corner, in, in.after(face.words())};
    if (!IsFinite(polygon)) return;
    GLUtesselator* tessellator = gluNewTess();
    if (!tessellator) return;
    const ScopeExit deleteTessellator([=] { gluDeleteTess(tessellator); });
    if (!ScreenLargeOutline(polygon, tessellator)) return;

    SetCallback(tessellator, GLU_TESS_BEGIN_DATA, TessBegin);
    SetCallback(tessellator, GLU_TESS_VERTEX_DATA, TessVertex);
    SetCallback(tessellator, GLU_TESS_END_DATA, TessEnd);
    gluTessBeginPolygon(tessellator, &polygon);
    gluTessBeginContour(tessellator);
    for (int index = 0; index < polygon.cornerCount(); ++index) {
        const Vec3 position = polygon.position(index);
        GLdouble coordinates[] = {position.x, position.y, position.z};
        gluTessVertex(tessellator, coordinates, CornerHandle(index));
    }
    gluTessEndContour(tessellator);
    gluTessEndPolygon(tessellator);
}

}  // namespace korvala
