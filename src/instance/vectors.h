// The small geometric values that the instance holds, and 3-vector arithmetic. Rotations and matrices are worked on in
// render/math.h.
#pragma once

#include <array>
#include <cmath>

namespace korvala {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    const float* data() const { return &x; }
    float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    bool operator==(const Vec3&) const = default;
};

// The default is no rotation.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    bool operator==(const Quat&) const = default;
};

struct AxisAngle {
    Vec3 axis{0, 0, 1};
    float angle = 0;  // radians
};

// Column-major, as OpenGL takes it: the translation is at 12, 13 and 14.
using Mat4 = std::array<float, 16>;
using Rgb = std::array<float, 3>;
using Rgba = std::array<float, 4>;

// Scene records hold these as they stand.
static_assert(sizeof(Vec3) == 12 && sizeof(AxisAngle) == 16 && sizeof(Mat4) == 64);

inline constexpr Mat4 kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

constexpr Vec3 VecAdd(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

constexpr Vec3 VecSub(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

constexpr Vec3 VecScale(Vec3 v, double s) {
    return {static_cast<float>(v.x * s), static_cast<float>(v.y * s), static_cast<float>(v.z * s)};
}

constexpr Vec3 VecCross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr double VecDot(Vec3 a, Vec3 b) {
    return double{a.x} * b.x + double{a.y} * b.y + double{a.z} * b.z;
}

inline double VecLength(Vec3 v) {
    return std::sqrt(VecDot(v, v));
}

// False, with the vector left alone, when it has no direction.
inline bool NormalizeVector(Vec3& v) {
    const double length = VecLength(v);
    if (length == 0 || !std::isfinite(length)) return false;
    v = VecScale(v, 1 / length);
    return true;
}

inline Vec3 VecNormalize(Vec3 v) {
    NormalizeVector(v);
    return v;
}

}  // namespace korvala
