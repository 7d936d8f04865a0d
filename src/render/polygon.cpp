#include "render/polygon.h"

#include <cmath>
#include <limits>

#include "render/vertex_items.h"

namespace korvala {
namespace {

struct TessPolygon {
    Attributes face, corner;
    WordReader faceItems, corners;

    int cornerWords() const { return corner.words() + kVertexWords; }
    int cornerCount() const { return corners.remaining() / cornerWords(); }

    WordReader cornerAt(int index) const { return corners.after(index * cornerWords()); }
    Vec3 position(int index) const { return cornerAt(index).after(corner.words()).vec3(); }
};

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
    gluDeleteTess(tessellator);
}

}  // namespace korvala
