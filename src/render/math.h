// Rotations and matrices: the virtual trackball, quaternions, and the interpolation of camera flights.
#pragma once

#include <optional>

#include "instance/instance.h"
#include "instance/vectors.h"

namespace korvala {

inline constexpr double kPi = 3.1415926535;
inline constexpr double kRadiansPerDegree = kPi / 180;
inline constexpr double kDegreesPerRadian = 180 / kPi;

constexpr float Degrees(double radians) {
    return static_cast<float>(radians * kDegreesPerRadian);
}

// Outward for corners that run counter-clockwise.
Vec3 TriangleNormal(Vec3 p0, Vec3 p1, Vec3 p2);

// The depth of a window point on a ball of that radius, which further out blends into a hyperbolic sheet.
double ProjectToSphere(double radius, double x, double y);
// The rotation for a drag between two window points, given in -1..1.
Quat Trackball(double x1, double y1, double x2, double y2);

// No rotation for an axis without direction.
Quat AxisToQuat(Vec3 axis, double radians);
// q1 followed by q2, of unit length.
Quat AddQuats(Quat q1, Quat q2);
Quat NormalizeQuat(Quat q);
// The rotation by the inverse of q, which is how the trackball's quaternions are meant.
Mat4 QuatToMatrix(Quat q);

// These keep a record's matrix in step with its orientation, and leave `changed` to the caller.
void SetOrientation(RotationRecord& record, Quat orientation);
void ApplyDelta(RotationRecord& record);
// Undoes the record's matrix.
Mat4 InverseRotation(const RotationRecord& record);

// Camera flights use quaternions of their own, so that the two conventions cannot be mixed up.
struct CamQuat {
    float w = 1;
    Vec3 v;
};

CamQuat CamAxisAngleToQuat(AxisAngle rotation);
AxisAngle CamQuatToAxisAngle(CamQuat q);
// Along the shorter arc.
CamQuat CamQuatSlerp(CamQuat q1, CamQuat q2, double t);

// b, followed by a.
Mat4 MultiplyMatrices(const Mat4& a, const Mat4& b);
constexpr Mat4 TranslationMatrix(Vec3 v) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, v.x, v.y, v.z, 1};
}
constexpr Mat4 ScaleMatrix(Vec3 v) {
    return {v.x, 0, 0, 0, 0, v.y, 0, 0, 0, 0, v.z, 0, 0, 0, 0, 1};
}
// Nothing for a singular matrix.
std::optional<Mat4> InvertMatrix(const Mat4& m);
Vec3 TransformPoint(const Mat4& m, Vec3 p);
// The matrix of glRotatef; the identity for an axis without direction.
Mat4 RotationMatrix(double degrees, Vec3 axis);

inline Mat4 RotationMatrix(AxisAngle rotation) {
    return RotationMatrix(Degrees(rotation.angle), rotation.axis);
}

}  // namespace korvala
