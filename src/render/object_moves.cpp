/*
 * Turns, shifts and scales objects by writing to the plugin instance's per-object records. Each
 * setter checks the object number and the value before it touches a record, stores the value, then
 * goes through Announce, which marks the record for the peers if asked and requests a redraw. The
 * rotation setters leave the matrix to ApplyDelta and SetOrientation.
 */
#include "render/object_moves.h"

#include <cmath>

#include "instance/values.h"
#include "render/frame.h"
#include "render/math.h"

namespace korvala {
namespace {

// Skip leaves the mark as it is and does not clear it, so a change still waiting for the peers is
// not lost.
void Announce(PluginInstance* inst, bool& changed, Peers peers) {
    if (peers == Peers::Tell) changed = true;
    RequestRedraw(inst);
}

}  // namespace

RotationRecord& RotationOf(PluginInstance* inst, Rotation rotation, int object) {
    if (rotation == Rotation::Object) return inst->objectRotation[object];
    return rotation == Rotation::Camera ? inst->cameraRotation[object] : inst->focalRotation[object];
}

bool RotateBy(PluginInstance* inst, Rotation rotation, int object, Quat delta, Peers peers) {
    const std::optional<Quat> unit = AsRotation(delta);
    if (!IsObject(object) || !unit) return false;
    RotationRecord& record = RotationOf(inst, rotation, object);
    // The step has to be in the record first, since ApplyDelta gets nothing but the record.
    record.delta = *unit;
    ApplyDelta(record);
    Announce(inst, record.changed, peers);
    return true;
}

bool SetRotation(PluginInstance* inst, Rotation rotation, int object, Quat orientation, Peers peers) {
    const std::optional<Quat> unit = AsRotation(orientation);
    if (!IsObject(object) || !unit) return false;
    RotationRecord& record = RotationOf(inst, rotation, object);
    SetOrientation(record, *unit);
    Announce(inst, record.changed, peers);
    return true;
}

bool SetTranslation(PluginInstance* inst, int object, Vec3 offset, Peers peers) {
    if (!IsObject(object) || !IsFinite(offset)) return false;
    TranslationRecord& record = inst->objectTranslation[object];
    record.offset = offset;
    Announce(inst, record.changed, peers);
    return true;
}

bool SetScale(PluginInstance* inst, int object, float scale, Peers peers) {
    if (!IsObject(object) || !std::isfinite(scale)) return false;
    ScaleRecord& record = inst->objectScale[object];
    record.scale = scale;
    Announce(inst, record.changed, peers);
    return true;
}

}  // namespace korvala
