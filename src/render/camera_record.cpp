/*
 * Numbers the cameras as the walk meets them, enters them in the table and applies the one in use.
 */
#include "render/camera_record.h"

#include "render/view.h"

namespace korvala {

void DrawCamera(WndProp* wp, RecordHeader& record, WordReader in) {
    if (!in.has<CameraValues>()) return;
    PluginInstance* inst = wp->This;
    const int number = ++wp->cameraNumber;
    if (wp->object != kSceneObject && inst->objectFirstCamera[wp->object] == 0) {
        inst->objectFirstCamera[wp->object] = number;
    }
    inst->cameraCount = std::max(inst->cameraCount, number);
    // The count may just have grown, so the shown camera is worked out again.
    inst->currentCamera = ShownCamera(inst, inst->currentCamera);
    if (number >= kMaxCameras) return;

    CameraEntry& camera = inst->cameras[number];
    // A filled entry is kept, so a later walk does not overwrite it.
    if (camera.empty()) {
        camera = {.name = wp->nextCameraName, .perspective = record.flags != 0, .values = record.payload()};
    }

    // A compiled scene takes its view from SetupView, at every paint.
    if (wp->compilingList) return;
    if (inst->subCamera == 0) {
        if (number == inst->currentCamera) ApplyCamera(wp, camera, nullptr);
    } else if (number - 1 == inst->currentCamera) {
        // A flight needs both ends: from camera 2 it waits until camera 3 is reached.
        if (const CameraEntry* start = FindCamera(inst, number - 1)) ApplyCamera(wp, *start, &camera);
    }
}

}  // namespace korvala
