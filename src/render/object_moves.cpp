#include "render/object_moves.h"

#include <cmath>
#include <optional>

#include "render/frame.h"
#include "render/math.h"

namespace korvala {
namespace {

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Only a unit quaternion is a rotation, and the product with one of no length would swallow every later turn.
std::optional<Quat> Normalised(Quat q) {
    const double length = std::sqrt(double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w);
    if (!std::isfinite(length) || length == 0) return std::nullopt;
    const auto unit = [length](float part) { return static_cast<float>(part / length); };
    return Quat{unit(q.x), unit(q.y), unit(q.z), unit(q.w)};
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

bool RotateBy(PluginInstance* inst, Rotation rotation, int object, Quat delta, Peers peers) {
    const std::optional<Quat> unit = Normalised(delta);
    if (!IsObject(object) || !unit) return false;
    RotationRecord& record = RotationOf(inst, rotation, object);
    record.delta = *unit;
    ApplyDelta(record);
    Announce(inst, record.changed, peers);
    return true;
}

bool SetRotation(PluginInstance* inst, Rotation rotation, int object, Quat orientation, Peers peers) {
    const std::optional<Quat> unit = Normalised(orientation);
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
    if (!IsObject(object) || !(scale >= kMinScale && scale <= kMaxScale)) return false;
    ScaleRecord& record = inst->objectScale[object];
    record.scale = scale;
    Announce(inst, record.changed, peers);
    return true;
}

}  // namespace korvala
