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

// Fewer triangles than this cost less than switching the light model to and fro.
constexpr int kLeastTriangles = 1024;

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

Vector Corner(const uint8_t* words, size_t word) {
    Vec3 position;
    std::memcpy(&position, words + word * sizeof(float), sizeof position);
    return ToVector(position);
}

// Of the area's length, pointing to where the triangle is seen wound counter-clockwise.
Vector Normal(const Vector& a, const Vector& b, const Vector& c) {
    return Cross(b - a, c - a);
}

// The corners of a FaceSet as OpenGL is given them, and the triangles that it makes of them.
class FaceSetMesh {
public:
    FaceSetMesh(FaceTopology topology, int vertexWords, WordReader in)
        : strip_(topology == FaceTopology::TriangleStrip),
          stride_(vertexWords),
          vertices_(in.remaining() / vertexWords),
          first_(reinterpret_cast<const uint8_t*>(in.floats(vertices_ * vertexWords))) {}

    int triangles() const { return strip_ ? std::max(vertices_ - 2, 0) : vertices_ / 3; }

    template <typename Visit>
    void eachCorner(Visit visit) const {
        const int drawn = strip_ ? vertices_ : triangles() * 3;
        for (int vertex = 0; vertex < drawn; ++vertex) visit(corner(vertex));
    }

    // Every second triangle of a strip is wound the other way round.
    template <typename Visit>
    void eachNormal(Visit visit) const {
        for (int triangle = 0; triangle < triangles(); ++triangle) {
            const int first = strip_ ? triangle : 3 * triangle;
            const bool turned = strip_ && triangle % 2 == 1;
            visit(Normal(corner(first + turned), corner(first + !turned), corner(first + 2)));
        }
    }

private:
    Vector corner(int vertex) const {
        return Corner(first_, size_t{static_cast<unsigned>(vertex)} * stride_ + stride_ - kVertexWords);
    }

    bool strip_;
    int stride_;
    int vertices_;
    const uint8_t* first_;
};

// The points of an ElevationGrid, row after row. Each quad is drawn as two triangles, split along one diagonal or the
// other: its four corner triangles hold both splits.
class GridMesh {
public:
    GridMesh(const GridShape& grid, WordReader points)
        : grid_(grid),
          first_(reinterpret_cast<const uint8_t*>(points.floats(grid.columns * grid.rows * grid.pointWords))) {}

    int triangles() const { return 2 * std::max(grid_.columns - 1, 0) * std::max(grid_.rows - 1, 0); }

    template <typename Visit>
    void eachCorner(Visit visit) const {
        for (int row = 0; row < grid_.rows; ++row) {
            for (int column = 0; column < grid_.columns; ++column) visit(corner(row, column));
        }
    }

    // A quad strip between two rows goes from one row to the next and then along them.
    template <typename Visit>
    void eachNormal(Visit visit) const {
        for (int row = 0; row + 1 < grid_.rows; ++row) {
            for (int column = 0; column + 1 < grid_.columns; ++column) {
                const Vector quad[] = {corner(row, column), corner(row + 1, column), corner(row + 1, column + 1),
                                       corner(row, column + 1)};
                for (int first = 0; first < 4; ++first) {
                    visit(Normal(quad[first], quad[(first + 1) % 4], quad[(first + 2) % 4]));
                }
            }
        }
    }

private:
    Vector corner(int row, int column) const {
        float height;
        const size_t word = (size_t{static_cast<unsigned>(row)} * grid_.columns + column) * grid_.pointWords;
        std::memcpy(&height, first_ + word * sizeof(float), sizeof height);
        return {column * double{grid_.xSpacing}, height, row * double{grid_.zSpacing}};
    }

    GridShape grid_;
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

template <typename Mesh>
std::optional<FacingBound> Bound(const Mesh& mesh) {
    constexpr double kFar = std::numeric_limits<double>::infinity();
    Vector low{kFar, kFar, kFar}, high = low * -1;
    bool finite = true;
    mesh.eachCorner([&](const Vector& corner) {
        finite = finite && std::isfinite(corner.x) && std::isfinite(corner.y) && std::isfinite(corner.z);
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y), std::min(low.z, corner.z)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y), std::max(high.z, corner.z)};
    });
    if (!finite) return std::nullopt;

    // Faces without area show no side, and are left out.
    const auto eachDirection = [&](auto visit) {
        mesh.eachNormal([&](const Vector& normal) {
            if (const double length = Length(normal); length > 0 && std::isfinite(length)) visit(normal * (1 / length));
        });
    };
    Vector sum;
    eachDirection([&](const Vector& direction) { sum = sum + direction; });
    const double sumLength = Length(sum);
    if (!(sumLength > 0) || !std::isfinite(sumLength)) return std::nullopt;

    // In single precision, as the bound keeps them.
    const Vec3 axis = ToVec3(sum * (1 / sumLength)), centre = ToVec3((low + high) * 0.5);
    double cosSpread = 1, radius = 0;
    eachDirection([&](const Vector& direction) { cosSpread = std::min(cosSpread, Dot(ToVector(axis), direction)); });
    mesh.eachCorner([&](const Vector& corner) { radius = std::max(radius, Length(corner - ToVector(centre))); });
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

// The entry of a record that is about to draw that many triangles, if it might be lit from one side: two-sided
// lighting is in force, and the record is large and has been drawn before.
FacingEntry* OneSidedCandidate(WndProp* wp, const RecordHeader& record, int triangles) {
    PluginInstance* inst = wp->This;
    // Glowing colours are lit from one side already. A display list would keep the choice for every later view. A
    // scene that animates itself rewrites its records, so a bound learnt from them would not hold.
    const bool glowing = wp->colourMaterial && wp->colourMaterialMode == GL_EMISSION;
    if (!inst->twoSide || !inst->lighting || glowing || wp->compilingList || inst->animationStarted) return nullptr;
    if (triangles < kLeastTriangles) return nullptr;
    const auto [entry, firstTime] = inst->facingBounds.try_emplace(&record);
    return firstTime ? nullptr : &entry->second;
}

bool ShowsNoBackNow(const WndProp* wp, const FacingBound& bound) {
    Mat4 projection, modelView;
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
    return ShowsNoBack(bound, projection, modelView, wp->This->frontFaceCCW);
}

template <typename Mesh>
bool MayLightOneSide(WndProp* wp, const RecordHeader& record, const Mesh& mesh) {
    FacingEntry* entry = OneSidedCandidate(wp, record, mesh.triangles());
    if (!entry) return false;
    if (!entry->measured) *entry = {.measured = true, .bound = Bound(mesh)};
    return entry->bound && ShowsNoBackNow(wp, *entry->bound);
}

}  // namespace

std::optional<FacingBound> BoundFacing(FaceTopology topology, int vertexWords, WordReader in) {
    return Bound(FaceSetMesh(topology, vertexWords, in));
}

bool MayLightFaceSetOneSide(WndProp* wp, const RecordHeader& record, FaceTopology topology, int vertexWords,
                            WordReader in) {
    return MayLightOneSide(wp, record, FaceSetMesh(topology, vertexWords, in));
}

bool MayLightGridOneSide(WndProp* wp, const RecordHeader& record, const GridShape& grid, WordReader points) {
    return MayLightOneSide(wp, record, GridMesh(grid, points));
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

LitFromOneSide::LitFromOneSide(bool oneSided) : oneSided_(oneSided) {
    if (oneSided_) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
}

// Only two-sided lighting in force is ever switched off.
LitFromOneSide::~LitFromOneSide() {
    if (oneSided_) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
}

}  // namespace korvala
