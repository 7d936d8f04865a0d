// What the instance keeps of a value that comes from outside. Pages, the configuration file, peers, command lines and
// dialogs all go by these rules, so that instances that share a view always hold the same one. A value is stored as it
// comes, whatever it does to the picture: an intensity above 100 percent, the background's grey below black, a scale
// that mirrors or shrinks the scene to a point. What OpenGL draws of it is clamped where it is drawn. Only a value that
// would break the state is refused, and nothing else is.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "instance/vectors.h"

namespace korvala {

// Text holds no number that is not finite, but a peer's floats may be anything.
inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Only a unit quaternion is a rotation: nothing for one of zero or non-finite length, whose products would swallow
// every later turn, and any other is normalised.
inline std::optional<Quat> AsRotation(Quat q) {
    const double length = std::sqrt(double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w);
    if (!std::isfinite(length) || length == 0) return std::nullopt;
    const auto unit = [length](float part) { return static_cast<float>(part / length); };
    return Quat{unit(q.x), unit(q.y), unit(q.z), unit(q.w)};
}

// A port is 16 bits. Port 0 keeps the collaboration server shut. Nothing for any other number, which would otherwise
// wrap round to a port that nobody asked for.
constexpr std::optional<uint16_t> AsPort(std::optional<int> number) {
    if (!number || *number < 0 || *number > UINT16_MAX) return std::nullopt;
    return static_cast<uint16_t>(*number);
}

}  // namespace korvala
