// Rotating, translating and scaling the scene or a tool. Each of these stores the change and asks for a redraw. An
// object that does not exist, or a value that makes no sense, changes nothing and gives false: a value that is not
// finite, a quaternion of no length (others are normalised), a scale outside kMinScale to kMaxScale.
#pragma once

#include "instance/instance.h"

namespace korvala {

enum class Rotation { Object, Camera, Focal };

// Whether the record is marked as changed, so that the next paint sends it to the collaboration peers.
enum class Peers { Skip, Tell };

// Beyond these an object is too small or too large to be seen, or to be scaled back with the pointer.
inline constexpr float kMinScale = 1e-6f;
inline constexpr float kMaxScale = 1e6f;

constexpr bool IsObject(int object) {
    return object >= 0 && object < kMaxObjects;
}

// The object must exist.
RotationRecord& RotationOf(PluginInstance* inst, Rotation rotation, int object);

// Adds a step to the orientation, and keeps the step for a continuing rotation to repeat.
bool RotateBy(PluginInstance* inst, Rotation rotation, int object, Quat delta, Peers peers);
bool SetRotation(PluginInstance* inst, Rotation rotation, int object, Quat orientation, Peers peers);
bool SetTranslation(PluginInstance* inst, int object, Vec3 offset, Peers peers);
bool SetScale(PluginInstance* inst, int object, float scale, Peers peers);

}  // namespace korvala
