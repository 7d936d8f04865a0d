// Rotating, translating and scaling the scene or a tool. Each of these stores the change and asks for a redraw. An
// object that does not exist, or a value that instance/values.h refuses, changes nothing and gives false.
#pragma once

#include "instance/instance.h"

namespace korvala {

enum class Rotation { Object, Camera, Focal };

// Whether the record is marked as changed, so that the next paint sends it to the collaboration peers.
enum class Peers { Skip, Tell };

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
