#include "render/facing.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "instance/record_formats.h"
#include "platform/gl.h"
#include "render/vertex_items.h"

namespace korvala {
namespace {

// Fewer faces than this cost less than switching the light model to and fro.
constexpr int kLeastFaces = 1024;

// Of the distance to the viewer, so that a face nearly edge-on, whose winding rounding may turn either way, counts as
// showing its back.
constexpr double kMargin = 1e-3;

struct Vector {
    double x = 0, y = 0, z = 0;

    Vector operator+(const Vector& other) const { return {x + other.x, y + other.y, z + other.z}; }
    Vector operator-(const Vector& other) const { return {x - other.x, y - other.y, z - other.z}; }
    Vector operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
};

double Dot(const Vector& a, const Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(const Vector& v) {
    return std::sqrt(Dot(v, v));
}

Vector ToVector(Vec3 v) {
    return {v.x, v.y, v.z};
}

Vec3 ToVec3(const Vector& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// The corners as OpenGL is given them, and the triangles that it makes of them.
class Triangles {
public:
    Triangles(FaceTopology topology, int vertexWords, WordReader in)
        : strip_(topology == FaceTopology::TriangleStrip),
          stride_(vertexWords),
          vertices_(in.remaining() / vertexWords),
          first_(reinterpret_cast<const uint8_t*>(in.floats(vertices_ * vertexWords))) {}

    int vertices() const { return strip_ ? vertices_ : count() * 3; }
    int count() const { return strip_ ? std::max(vertices_ - 2, 0) : vertices_ / 3; }

    Vector corner(int vertex) const {
        Vec3 position;
        const size_t word = size_t{static_cast<unsigned>(vertex)} * stride_ + stride_ - kVertexWords;
        std::memcpy(&position, first_ + word * sizeof(float), sizeof position);
        return ToVector(position);
    }

    // Of the area's length, pointing to where the triangle is seen wound counter-clockwise. Every second triangle of
    // a strip is wound the other way round.
    Vector normal(int triangle) const {
        const int first = strip_ ? triangle : 3 * triangle;
        const bool turned = strip_ && triangle % 2 == 1;
        const Vector a = corner(first + turned), b = corner(first + !turned), c = corner(first + 2);
        return Cross(b - a, c - a);
    }

private:
    bool strip_;
    int stride_;
    int vertices_;
    const uint8_t* first_;
};

int Minor(int column, int skipped) {
    return column < skipped ? column : column + 1;
}

// The point, in the scene's homogeneous coordinates, that the matrices take to x = y = w = 0: the viewer, or for a
// parallel projection the direction towards it. The window's winding of a face (with w = 1 at its corners) has the
// sign of its plane's product with this point.
std::array<double, 4> Viewer(const Mat4& projection, const Mat4& modelView) {
    constexpr int kRows[] = {0, 1, 3};
    double clip[3][4];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += double{projection[k * 4 + kRows[row]]} * modelView[column * 4 + k];
            clip[row][column] = sum;
        }
    }
    std::array<double, 4> viewer;
    for (int skipped = 0; skipped < 4; ++skipped) {
        const auto at = [&](int row, int column) { return clip[row][Minor(column, skipped)]; };
        const double minor = at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
                             at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
                             at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
        viewer[skipped] = skipped % 2 == 0 ? minor : -minor;
    }
    return viewer;
}

}  // namespace

std::optional<FacingBound> BoundFacing(FaceTopology topology, int vertexWords, WordReader in) {
    const Triangles triangles(topology, vertexWords, in);
    constexpr double kFar = std::numeric_limits<double>::infinity();
    Vector low{kFar, kFar, kFar}, high = low * -1;
    for (int vertex = 0; vertex < triangles.vertices(); ++vertex) {
        const Vector corner = triangles.corner(vertex);
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !std::isfinite(corner.z)) return std::nullopt;
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y), std::min(low.z, corner.z)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y), std::max(high.z, corner.z)};
    }

    // Faces without area show no side, and are left out.
    Vector sum;
    for (int triangle = 0; triangle < triangles.count(); ++triangle) {
        const Vector normal = triangles.normal(triangle);
        if (const double length = Length(normal); length > 0 && std::isfinite(length))
            sum = sum + normal * (1 / length);
    }
    const double sumLength = Length(sum);
    if (!(sumLength > 0) || !std::isfinite(sumLength)) return std::nullopt;

    // In single precision, as the bound keeps them.
    const Vec3 axis = ToVec3(sum * (1 / sumLength)), centre = ToVec3((low + high) * 0.5);
    double cosSpread = 1, radius = 0;
    for (int triangle = 0; triangle < triangles.count(); ++triangle) {
        const Vector normal = triangles.normal(triangle);
        if (const double length = Length(normal); length > 0 && std::isfinite(length)) {
            cosSpread = std::min(cosSpread, Dot(ToVector(axis), normal) / length);
        }
    }
    for (int vertex = 0; vertex < triangles.vertices(); ++vertex) {
        radius = std::max(radius, Length(triangles.corner(vertex) - ToVector(centre)));
    }
    // A view can show only fronts of faces less than a right angle apart from the axis.
    if (cosSpread <= 0) return std::nullopt;
    // Widened a little, so that the bound still holds once rounded to single precision.
    constexpr double kWidening = 1e-6;
    const double spread = std::acos(std::min(cosSpread, 1.0)) + kWidening;
    return FacingBound{.axis = axis,
                       .cosSpread = static_cast<float>(std::cos(spread)),
                       .sinSpread = static_cast<float>(std::sin(spread)),
                       .centre = centre,
                       .radius = static_cast<float>(radius * (1 + kWidening))};
}

bool ShowsNoBack(const FacingBound& bound, const Mat4& projection, const Mat4& modelView, bool counterClockwise) {
    // A face of normal n through the point p is seen from the front when n . (v - vw p) is positive, v being the
    // viewer's first three coordinates and vw its last. Over a ball round c, that is at least n . g - |vw| r with
    // g = v - vw c; over the cone of normals, n . g is least at the edge of the cone nearest to -g.
    const auto [vx, vy, vz, vw] = Viewer(projection, modelView);
    Vector towardsViewer = Vector{vx, vy, vz} - ToVector(bound.centre) * vw;
    if (!counterClockwise) towardsViewer = towardsViewer * -1;
    const Vector axis = ToVector(bound.axis);
    const double distance = Length(towardsViewer);
    const double least =
        Dot(axis, towardsViewer) * bound.cosSpread - Length(Cross(axis, towardsViewer)) * bound.sinSpread;
    return least > std::abs(vw) * bound.radius + kMargin * distance;
}

bool MayLightOneSide(WndProp* wp, const RecordHeader& record, WordReader in) {
    const PluginInstance* inst = wp->This;
    // A display list would keep the choice for every later view. A scene that animates itself rewrites its records,
    // so a bound learnt from them would not hold.
    if (!inst->twoSide || !inst->lighting || wp->compilingList || inst->animationStarted) return false;

    const auto topology = static_cast<FaceTopology>(record.subType);
    if (topology != FaceTopology::Triangles && topology != FaceTopology::TriangleStrip) return false;
    // A normal before each vertex, and perhaps a texture coordinate: both readers take these alike.
    constexpr uint8_t kNormals = 0x01, kNormalsAndTexture = 0x11, kLayoutBits = 0x3f;
    const uint8_t layout = record.flags & kLayoutBits;
    if (layout != kNormals && layout != kNormalsAndTexture) return false;
    const int vertexWords = kNormalWords + kVertexWords + (layout == kNormalsAndTexture ? kTexCoordWords : 0);
    if (Triangles(topology, vertexWords, in).count() < kLeastFaces) return false;

    const auto [entry, firstTime] = wp->This->facingBounds.try_emplace(&record);
    if (firstTime) return false;
    if (!entry->second.measured) entry->second = {.measured = true, .bound = BoundFacing(topology, vertexWords, in)};
    if (!entry->second.bound) return false;

    Mat4 projection, modelView;
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
    return ShowsNoBack(*entry->second.bound, projection, modelView, inst->frontFaceCCW);
}

}  // namespace korvala
