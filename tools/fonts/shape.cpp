/*
 * Turns a glyph's outline into triangles in two passes of GLU's tessellator. The first merges
 * overlapping contours into clean boundaries, and the second fills those. In both, GLU calls back
 * with the Tessellation given as polygon data, where vertices and primitives gather. A vertex's
 * index is its place in that list, which becomes its place in the Shape.
 */
#include "fonts/shape.h"

#include <cmath>
#include <deque>

#include "output/output.h"
#include "platform/gl.h"

namespace korvala {
namespace {

struct Vertex {
    std::array<GLdouble, 3> position;
    size_t index;

    GlyphPoint point() const {
        return {static_cast<int16_t>(std::lround(position[0])), static_cast<int16_t>(std::lround(position[1]))};
    }
};

struct Tessellation {
    std::deque<Vertex> vertices;  // those given, then the crossings that GLU found; it keeps their addresses
    // One entry for each begin: a closed loop when boundaries are wanted, otherwise the corners of
    // triangles, three by three.
    std::vector<std::vector<const Vertex*>> primitives;

    // A deque leaves its elements where they are when it grows at the end, so the pointers that
    // GLU and primitives hold stay valid. A vector would break them.
    Vertex* add(double x, double y) { return &vertices.emplace_back(Vertex{{x, y, 0}, vertices.size()}); }
};

void KORVALA_GL_CALL OnBegin(GLenum, Tessellation* result) {
    result->primitives.emplace_back();
}

void KORVALA_GL_CALL OnVertex(const Vertex* vertex, Tessellation* result) {
    result->primitives.back().push_back(vertex);
}

// GLU needs a new vertex where edges cross. The pointer stored here comes back to OnVertex later.
void KORVALA_GL_CALL OnCombine(GLdouble* position, void**, GLfloat*, Vertex** vertex, Tessellation* result) {
    *vertex = result->add(position[0], position[1]);
}

// Asking for edge flags makes GLU deliver single triangles, never strips or fans.
void KORVALA_GL_CALL OnEdgeFlag(GLboolean) {}

void KORVALA_GL_CALL OnError(GLenum error) {
    FailGenerator(reinterpret_cast<const char*>(gluErrorString(error)));
}

enum class Want { Boundary, Triangles };

void Tessellate(const std::vector<Contour>& contours, Want want, Tessellation& result) {
    GLUtesselator* tessellator = gluNewTess();
    const auto on = [tessellator](GLenum event, auto* function) {
        gluTessCallback(tessellator, event, reinterpret_cast<void(KORVALA_GL_CALL*)()>(function));
    };
    on(GLU_TESS_BEGIN_DATA, OnBegin);
    on(GLU_TESS_VERTEX_DATA, OnVertex);
    on(GLU_TESS_COMBINE_DATA, OnCombine);
    on(GLU_TESS_EDGE_FLAG, OnEdgeFlag);
    on(GLU_TESS_ERROR, OnError);
    // Where two contours of the same direction overlap, the winding number is 2, which still
    // counts as inside. A hole runs the other way and brings it back to 0.
    gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessProperty(tessellator, GLU_TESS_BOUNDARY_ONLY, want == Want::Boundary);
    gluTessNormal(tessellator, 0, 0, -1);  // GLU's results run counter-clockwise around this

    gluTessBeginPolygon(tessellator, &result);
    for (const Contour& contour : contours) {
        gluTessBeginContour(tessellator);
        for (const GlyphPoint point : contour) {
            Vertex* vertex = result.add(point.x, point.y);
            gluTessVertex(tessellator, vertex->position.data(), vertex);
        }
        gluTessEndContour(tessellator);
    }
    // GLU may hold vertices back until here, so result must keep all of them alive up to this
    // call.
    gluTessEndPolygon(tessellator);
    gluDeleteTess(tessellator);
}

std::vector<Contour> MergeContours(const std::vector<Contour>& outline) {
    Tessellation boundary;
    Tessellate(outline, Want::Boundary, boundary);
    std::vector<Contour> merged;
    for (const auto& loop : boundary.primitives) {
        Contour& contour = merged.emplace_back();
        // Crossings are rounded to whole units here, so the second pass works on the very points
        // that are stored.
        for (const Vertex* vertex : loop) contour.push_back(vertex->point());
    }
    return merged;
}

}  // namespace

Shape Triangulate(const std::vector<Contour>& outline) {
    const std::vector<Contour> contours = MergeContours(outline);
    Tessellation filling;
    Tessellate(contours, Want::Triangles, filling);

    Shape shape;
    // The contours' points were added first and in order, so the ends counted below fit. Vertices
    // that the second pass adds follow after the last contour.
    for (const Vertex& vertex : filling.vertices) shape.vertices.push_back(vertex.point());
    size_t count = 0;
    for (const Contour& contour : contours) {
        count += contour.size();
        // Contours of 4 and 3 points end at 3 and 6.
        shape.contourEnds.push_back(count - 1);
    }
    for (const auto& corners : filling.primitives) {
        for (size_t i = 0; i < corners.size(); i += 3) {
            shape.triangles.push_back({corners[i]->index, corners[i + 1]->index, corners[i + 2]->index});
        }
    }
    return shape;
}

}  // namespace korvala
