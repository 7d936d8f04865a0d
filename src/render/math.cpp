/*
 * Vector, quaternion and matrix arithmetic for turning objects and moving the camera. Matrices are
 * stored by columns, as OpenGL takes them, so an element lies at 4 * column + row. Read that way,
 * the matrix made from a quaternion turns against the quaternion's own angle. The trackball and
 * the axis rotation allow for this by reversing their axis or angle, so a change of sign in one
 * place has to be matched in the others.
 */
#include "render/math.h"

#include <algorithm>
#include <numbers>

namespace korvala {
namespace {

constexpr double kTrackballSize = 0.8;

Vec3 VectorPart(Quat q) {
    return {q.x, q.y, q.z};
}

Quat MakeQuat(Vec3 v, double w) {
    return {v.x, v.y, v.z, static_cast<float>(w)};
}

Vec3 OnTrackball(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(ProjectToSphere(kTrackballSize, x, y))};
}

}  // namespace

Vec3 TriangleNormal(Vec3 p0, Vec3 p1, Vec3 p2) {
    return VecNormalize(VecCross(VecSub(p1, p0), VecSub(p2, p0)));
}

double ProjectToSphere(double radius, double x, double y) {
    const double distance = std::hypot(x, y);
    const double rim = radius / std::numbers::sqrt2;
    return distance < rim ? std::sqrt(radius * radius - distance * distance) : rim * rim / distance;
}

Quat Trackball(double x1, double y1, double x2, double y2) {
    const Vec3 from = OnTrackball(x1, y1);
    const Vec3 to = OnTrackball(x2, y2);
    // Half the chord over the radius is the sine of half the angle. Points on the hyperbola can
    // lie more than a diameter apart, so the value is limited before asin.
    const double chord = VecLength(VecSub(from, to)) / (2 * kTrackballSize);
    return AxisToQuat(VecCross(to, from), 2 * std::asin(std::min(chord, 1.0)));
}

Quat AxisToQuat(Vec3 axis, double radians) {
    // The axis may have any length. One that cannot be normalised, as when the trackball's two
    // points coincide, gives the default Quat whatever the angle.
    if (!NormalizeVector(axis)) return {};
    return MakeQuat(VecScale(axis, std::sin(radians / 2)), std::cos(radians / 2));
}

// The order matters: through QuatToMatrix the result turns a point by q2 first and then by q1.
// Normalising each time keeps rounding errors from piling up over many small turns.
Quat AddQuats(Quat q1, Quat q2) {
    const Vec3 v1 = VectorPart(q1);
    const Vec3 v2 = VectorPart(q2);
    const Vec3 v = VecAdd(VecAdd(VecScale(v1, q2.w), VecScale(v2, q1.w)), VecCross(v2, v1));
    return NormalizeQuat(MakeQuat(v, double{q1.w} * q2.w - VecDot(v1, v2)));
}

Quat NormalizeQuat(Quat q) {
    const double length = std::hypot(VecLength(VectorPart(q)), double{q.w});
    if (length == 0 || !std::isfinite(length)) return {};
    return MakeQuat(VecScale(VectorPart(q), 1 / length), q.w / length);
}

// Needs a quaternion of unit length, or the matrix would also distort.
Mat4 QuatToMatrix(Quat q) {
    const auto [x, y, z, w] = q;
    // clang-format off
    return {1 - 2 * (y * y + z * z), 2 * (x * y - z * w),     2 * (z * x + y * w),     0,
            2 * (x * y + z * w),     1 - 2 * (z * z + x * x), 2 * (y * z - x * w),     0,
            2 * (z * x - y * w),     2 * (y * z + x * w),     1 - 2 * (y * y + x * x), 0,
            0,                       0,                       0,                       1};
    // clang-format on
}

// Sets both together; writing the orientation alone would leave the matrix showing the old one.
void SetOrientation(RotationRecord& record, Quat orientation) {
    record.orientation = orientation;
    record.matrix = QuatToMatrix(orientation);
}

void ApplyDelta(RotationRecord& record) {
    // With the delta as first argument it acts after the present orientation, so about fixed axes
    // and not the object's turned ones.
    SetOrientation(record, AddQuats(record.delta, record.orientation));
}

Mat4 InverseRotation(const RotationRecord& record) {
    const Quat q = record.orientation;
    // Negating the vector part inverts a rotation only at unit length.
    return QuatToMatrix({-q.x, -q.y, -q.z, q.w});
}

CamQuat CamAxisAngleToQuat(AxisAngle rotation) {
    const Quat q = AxisToQuat(rotation.axis, rotation.angle);
    return {q.w, VectorPart(q)};
}

AxisAngle CamQuatToAxisAngle(CamQuat q) {
    Vec3 axis = q.v;
    if (!NormalizeVector(axis)) return {};
    // Unlike acos(w), this stays accurate for small angles and defined when rounding takes w beyond 1.
    return {axis, static_cast<float>(2 * std::atan2(VecLength(q.v), double{q.w}))};
}

CamQuat CamQuatSlerp(CamQuat q1, CamQuat q2, double t) {
    constexpr double kNearlyEqual = 1e-6;
    const double dot = double{q1.w} * q2.w + VecDot(q1.v, q2.v);
    double k1 = 1 - t;
    double k2 = t;
    // For nearly equal rotations sin(omega) would be close to 0, so the plain linear weights stay.
    // That also keeps a product rounded beyond 1 away from acos.
    if (1 - std::abs(dot) > kNearlyEqual) {
        const double omega = std::acos(std::abs(dot));
        k1 = std::sin(k1 * omega) / std::sin(omega);
        k2 = std::sin(k2 * omega) / std::sin(omega);
    }
    // q and -q are the same rotation; flipping the second one takes the shorter way round.
    if (dot < 0) k2 = -k2;
    return {static_cast<float>(k1 * q1.w + k2 * q2.w), VecAdd(VecScale(q1.v, k1), VecScale(q2.v, k2))};
}

// Applied to a point, the product acts as b first and then a.
Mat4 MultiplyMatrices(const Mat4& a, const Mat4& b) {
    Mat4 product{};
    for (int column = 0; column < 4; ++column) {
        for (int k = 0; k < 4; ++k) {
            for (int row = 0; row < 4; ++row) product[4 * column + row] += a[4 * k + row] * b[4 * column + k];
        }
    }
    return product;
}

std::optional<Mat4> InvertMatrix(const Mat4& m) {
    // Gauss-Jordan elimination with partial pivoting on the rows of [m | identity].
    std::array<std::array<double, 8>, 4> rows{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) rows[r][c] = m[4 * c + r];
        rows[r][4 + r] = 1;
    }
    for (int k = 0; k < 4; ++k) {
        for (int r = k + 1; r < 4; ++r) {
            // Leaves the largest candidate in row k, which limits rounding errors and avoids a
            // zero pivot wherever a row below has another value.
            if (std::abs(rows[r][k]) > std::abs(rows[k][k])) std::swap(rows[r], rows[k]);
        }
        const double pivot = rows[k][k];
        // Only an exact zero counts as singular, so a nearly singular matrix still gets an
        // inverse, with very large elements.
        if (pivot == 0) return std::nullopt;
        for (double& value : rows[k]) value /= pivot;
        for (int r = 0; r < 4; ++r) {
            if (r == k) continue;
            const double factor = rows[r][k];
            for (int c = 0; c < 8; ++c) rows[r][c] -= factor * rows[k][c];
        }
    }
    Mat4 inverse;
    // The right half now holds the inverse by rows. Element 6, for example, is row 2 of column 1
    // and comes from rows[2][5].
    for (int i = 0; i < 16; ++i) inverse[i] = static_cast<float>(rows[i % 4][4 + i / 4]);
    return inverse;
}

// Adds the translation but does not divide by a fourth coordinate, so it does not suit
// projections.
Vec3 TransformPoint(const Mat4& m, Vec3 p) {
    const auto row = [&](int r) { return static_cast<float>(VecDot({m[r], m[4 + r], m[8 + r]}, p) + m[12 + r]); };
    return {row(0), row(1), row(2)};
}

Mat4 RotationMatrix(double degrees, Vec3 axis) {
    // The minus undoes the reversed sense of QuatToMatrix: 90 degrees about z takes (1, 0, 0) to
    // (0, 1, 0).
    return QuatToMatrix(AxisToQuat(axis, -degrees * kRadiansPerDegree));
}

}  // namespace korvala
