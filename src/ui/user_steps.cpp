#include "ui/user_steps.h"

#include "command/recording.h"
#include "remote/shared_actions.h"
#include "render/pick.h"

namespace korvala {

void RotationStep(PluginInstance* inst, Rotation rotation, int object, Quat delta, Peers peers) {
    const char* name = rotation == Rotation::Object ? "object" : rotation == Rotation::Camera ? "camera" : "focal";
    // A line turns the current object, but the scene goes on spinning when a tool is chosen.
    const bool elsewhere = object != inst->currentObject;
    if (elsewhere) RecordSetting(inst, "object", object);
    {
        const RecordedAction recorded(inst, "rotate", "%s %f %f %f %f q", name, delta.x, delta.y, delta.z, delta.w);
        RotateBy(inst, rotation, object, delta, peers);
    }
    if (elsewhere) RecordSetting(inst, "object", inst->currentObject);
}

void TranslationStep(PluginInstance* inst, ViewMove move, Peers peers) {
    const int object = inst->currentObject;
    const Mat4& camera = inst->cameraRotation[object].matrix;
    const Vec3 from = inst->objectTranslation[object].offset;
    const auto moved = [&](int axis) {
        const float* column = &camera[4 * axis];
        return ToFloat(from[axis] + column[0] * move.x + column[1] * move.y + column[2] * move.z);
    };
    const Vec3 to{moved(0), moved(1), moved(2)};
    const RecordedAction recorded(inst, "translate", "object %f %f %f", to.x, to.y, to.z);
    SetTranslation(inst, object, to, peers);
}

void ScaleStep(PluginInstance* inst, double factor) {
    // A leap of the pointer or the wheel must not mirror the object, or shrink it to a point that cannot grow again.
    if (factor <= 0) return;
    const float scale = ToFloat(inst->objectScale[inst->currentObject].scale * factor);
    const RecordedAction recorded(inst, "scale", "object %f", scale);
    SetScale(inst, inst->currentObject, scale, Peers::Tell);
}

void CameraStep(PluginInstance* inst, int camera, int sub) {
    const int subBefore = inst->subCamera;
    {
        const RecordedAction recorded(inst, "set", "camera %d", std::min(camera, LastCamera(inst)));
        ShareCamera(inst, camera, sub);
    }
    // That line sets the camera alone, and would leave a replay in the middle of a flight.
    if (inst->subCamera != subBefore) RecordSetting(inst, "camera $sub", inst->subCamera);
}

void PickStep(WndProp* wp, int x, int y) {
    const RecordedAction recorded(wp->This, "pick", "object %d %d", x, y);
    PickAnchor(wp, x, y);
}

double FramePace(const WndProp* wp) {
    constexpr double kLeastPace = 0.1;
    return wp->renderTime + kLeastPace;
}

}  // namespace korvala
