/*
 * Draws a particle's solid, either from the sphere's display list or as a polyhedron sent face by
 * face. The polyhedra are not stored as tables: their vertices come from a few points and sign
 * changes, and a convex hull search finds the faces, their normals and the order of their corners.
 * All five are computed on first use and then kept, so later draws only send vertices.
 */
#include "render/glyphs.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "platform/gl.h"
#include "render/math.h"
#include "render/quadrics.h"

namespace korvala {
namespace {

struct Face {
    Vec3 normal;
    std::vector<Vec3> corners;  // counter-clockwise from outside
};

using Polyhedron = std::vector<Face>;

// Serves both as a distance along a normal and as a margin on the cosine between two normals.
constexpr double kTolerance = 1e-4;
constexpr float kGolden = std::numbers::phi_v<float>;

// The points with every choice of signs, on the unit sphere.
std::vector<Vec3> Mirrored(std::initializer_list<Vec3> points) {
    std::vector<Vec3> all;
    for (const Vec3 point : points) {
        for (int signs = 0; signs < 8; ++signs) {
            const Vec3 image = VecNormalize(
                {signs & 1 ? -point.x : point.x, signs & 2 ? -point.y : point.y, signs & 4 ? -point.z : point.z});
            // Changing the sign of a zero gives the same point again, which is dropped here. For
            // the octahedron {1, 0, 1} leaves four points and {0, 1, 0} two, six in all.
            if (std::ranges::find(all, image) == all.end()) all.push_back(image);
        }
    }
    return all;
}

// The face that looks along the normal: the vertices that reach furthest that way.
Face FaceTowards(Vec3 normal, const std::vector<Vec3>& vertices) {
    const auto reach = [&](Vec3 vertex) { return VecDot(vertex, normal); };
    const double furthest = reach(std::ranges::max(vertices, {}, reach));
    Face face{normal};
    std::ranges::copy_if(vertices, std::back_inserter(face.corners),
                         [&](Vec3 vertex) { return reach(vertex) > furthest - kTolerance; });

    // Right points from the face's centre to its first corner and up lies a quarter turn
    // counter-clockwise from it, so sorting by angle walks round the face as seen from outside.
    const Vec3 up = VecCross(normal, face.corners.front()), right = VecCross(up, normal);
    std::ranges::sort(face.corners, {}, [&](Vec3 v) { return std::atan2(VecDot(v, up), VecDot(v, right)); });
    return face;
}

// Every face is spanned by three of the vertices.
Polyhedron ConvexHull(const std::vector<Vec3>& vertices) {
    Polyhedron faces;
    for (size_t a = 0; a < vertices.size(); ++a) {
        for (size_t b = 0; b < a; ++b) {
            for (size_t c = 0; c < b; ++c) {
                Vec3 normal = TriangleNormal(vertices[a], vertices[b], vertices[c]);
                // The solids surround the origin, so an outward normal has a positive product with
                // the points of its plane.
                if (VecDot(normal, vertices[a]) < 0) normal = VecScale(normal, -1);
                const auto same = [&](const Face& known) { return VecDot(known.normal, normal) > 1 - kTolerance; };
                if (std::ranges::any_of(faces, same)) continue;
                Face face = FaceTowards(normal, vertices);
                // Three vertices may also span a plane that cuts through the solid. The furthest
                // vertices that way are then a single corner or an edge, fewer than three, and no
                // face is added.
                if (face.corners.size() >= 3) faces.push_back(std::move(face));
            }
        }
    }
    return faces;
}

// The mode must be one of the polyhedra, since it is used as an index unchecked. The tetrahedron
// is listed in full because mirroring its points would give all eight corners of a cube.
const Polyhedron& PolyhedronOf(int mode) {
    constexpr float kCube = std::numbers::inv_sqrt3_v<float>;
    // In the order of SphereMode.
    static const std::array kPolyhedra = {
        ConvexHull({{kCube, kCube, kCube}, {kCube, -kCube, -kCube}, {-kCube, kCube, -kCube}, {-kCube, -kCube, kCube}}),
        ConvexHull(Mirrored({{1, 0, 1}, {0, 1, 0}})),
        ConvexHull(Mirrored({{1, 1, 1}})),
        ConvexHull(Mirrored({{0, 1, kGolden}, {1, kGolden, 0}, {kGolden, 0, 1}})),
        ConvexHull(
            Mirrored({{1, 1, 1}, {0, 1 / kGolden, kGolden}, {1 / kGolden, kGolden, 0}, {kGolden, 0, 1 / kGolden}})),
    };
    return kPolyhedra[mode - kSphereTetrahedron];
}

// Takes the corner count of the first face for all of them, which holds for regular solids.
int DrawPolyhedron(const Polyhedron& faces) {
    const size_t corners = faces.front().corners.size();
    if (corners == 5) {
        for (const Face& face : faces) {
            glBegin(GL_TRIANGLE_STRIP);
            glNormal3fv(face.normal.data());
            // This order makes the strip's triangles 1-2-0, 0-2-3 and 0-3-4, which fill the
            // pentagon and all keep its winding.
            for (const int corner : {1, 2, 0, 3, 4}) glVertex3fv(face.corners[corner].data());
            glEnd();
        }
    } else {
        glBegin(corners == 4 ? GL_QUADS : GL_TRIANGLES);
        for (const Face& face : faces) {
            glNormal3fv(face.normal.data());
            for (const Vec3& corner : face.corners) glVertex3fv(corner.data());
        }
        glEnd();
    }
    // Counts triangles: a cube gives 6 * (4 - 2) = 12, a dodecahedron 12 * (5 - 2) = 36.
    return static_cast<int>(faces.size() * (corners - 2));
}

}  // namespace

int DrawSphereGlyph(int mode, bool highQuality) {
    if (mode == kSphereQuadric) {
        glCallList(QuadricList(Quadric::Sphere, highQuality));
        const int slices = QuadricResolution(highQuality);
        return slices * slices / 2;
    }
    return mode >= kSphereTetrahedron && mode <= kSphereDodecahedron ? DrawPolyhedron(PolyhedronOf(mode)) : 0;
}

}  // namespace korvala
