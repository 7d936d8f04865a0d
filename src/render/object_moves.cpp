#include "render/object_moves.h"

#include "render/frame.h"
#include "render/math.h"

namespace korvala {
namespace {

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(Quat q) {
    return IsFinite(Vec3{q.x, q.y, q.z}) && std::isfinite(q.w);
}

void Announce(PluginInstance* inst, bool& changed, Peers peers) {
    if (peers == Peers::Tell) changed = true;
    RequestRedraw(inst);
}

}  // namespace

RotationRecord& RotationOf(PluginInstance* inst, Rotation rotation, int object) {
    if (rotation == Rotation::Object) return inst->objectRotation[object];
    return rotation == Rotation::Camera ? inst->cameraRotation[object] : inst->focalRotation[object];
}

void RotateBy(PluginInstance* inst, Rotation rotation, int object, Quat delta, Peers peers) {
    if (!IsObject(object) || !IsFinite(delta)) return;
    RotationRecord& record = RotationOf(inst, rotation, object);
    record.delta = delta;
    ApplyDelta(record);
    Announce(inst, record.changed, peers);
}

void SetRotation(PluginInstance* inst, Rotation rotation, int object, Quat orientation, Peers peers) {
    if (!IsObject(object) || !IsFinite(orientation)) return;
    RotationRecord& record = RotationOf(inst, rotation, object);
    SetOrientation(record, orientation);
    Announce(inst, record.changed, peers);
}

void SetTranslation(PluginInstance* inst, int object, Vec3 offset, Peers peers) {
    if (!IsObject(object) || !IsFinite(offset)) return;
    TranslationRecord& record = inst->objectTranslation[object];
    record.offset = offset;
    Announce(inst, record.changed, peers);
}

void SetScale(PluginInstance* inst, int object, float scale, Peers peers) {
    if (!IsObject(object) || !std::isfinite(scale)) return;
    ScaleRecord& record = inst->objectScale[object];
    record.scale = scale;
    Announce(inst, record.changed, peers);
}

}  // namespace korvala
