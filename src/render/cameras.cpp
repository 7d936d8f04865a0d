/*
 * Changes the camera in use and the step of a flight. The previous, next and home commands choose
 * a number and leave the limits and the redraw request to ViewCameraSub, where currentCamera is
 * set.
 */
#include "render/cameras.h"

#include "instance/window_services.h"
#include "render/frame.h"
#include "render/object_moves.h"

namespace korvala {

void ViewCameraSub(PluginInstance* inst, int camera, int sub) {
    if (camera >= 0) inst->currentCamera = ShownCamera(inst, std::min(camera, LastCamera(inst)));
    // Step 0 is the camera itself, which exists however few steps a flight has.
    const bool stepExists = sub == 0 || (sub > 0 && sub < inst->maxSubCamera);
    if (inst->cameraCount >= 1 && stepExists) inst->subCamera = sub;
    RequestRedraw(inst);
}

// At least 1, even if maxSubCamera is 0 or negative.
int StepsPerCamera(const PluginInstance* inst) {
    return inst->interpolate ? std::max(inst->maxSubCamera, 1) : 1;
}

// Three cameras with 10 steps each end at step 20, or at 29 when looping. The arithmetic is in 64
// bits because the product may exceed an int.
int64_t LastFlightStep(const PluginInstance* inst, int cameras) {
    const int64_t steps = StepsPerCamera(inst);
    return (cameras - 1) * steps + (inst->loopCameras ? steps - 1 : 0);
}

void ViewPrevCam(PluginInstance* inst) {
    ViewCameraNr(inst, inst->currentCamera > 1 ? inst->currentCamera - 1 : LastCamera(inst));
}

void ViewNextCam(PluginInstance* inst) {
    // With three cameras, 3 goes to 1 and 0 goes to 1. A result below 0 is raised to 0, since
    // ViewCameraSub would ignore a negative camera.
    ViewCameraNr(inst, inst->currentCamera < LastCamera(inst) ? std::max(inst->currentCamera + 1, 0) : 1);
}

void ViewNextSubCam(PluginInstance* inst) {
    // Widened before adding, so the largest int does not overflow.
    const int64_t step = std::max(inst->subCamera, 0) + int64_t{1};
    const bool flying = inst->interpolate && step < inst->maxSubCamera;
    // Stored here as well, because ViewCameraSub leaves the step alone while there are no cameras.
    inst->subCamera = flying ? static_cast<int>(step) : 0;
    if (flying) {
        ViewCameraSub(inst, inst->currentCamera, inst->subCamera);
    } else {
        ViewNextCam(inst);
    }
}

void ViewHome(PluginInstance* inst) {
    // The sequence player plays on, and only the commit of the waiting frame makes it ask for the next.
    if (!inst->playSequence) StopSequenceTimer(inst);
    SetCameraPlayer(inst, false);
    inst->spinObject = inst->spinCamera = inst->walking = false;
    for (const Rotation rotation : {Rotation::Object, Rotation::Camera, Rotation::Focal}) {
        SetRotation(inst, rotation, kSceneObject, Quat{}, Peers::Tell);
    }
    SetTranslation(inst, kSceneObject, Vec3{}, Peers::Tell);
    SetScale(inst, kSceneObject, 1, Peers::Tell);
    ViewCameraNr(inst, 0);
}

void SetCameraPlayer(PluginInstance* inst, bool on) {
    // Only going from on to off clears the name; switching off a player that is already off leaves
    // it.
    if (inst->playCameras && !on) inst->tiffFileName.clear();  // its frames were being saved
    inst->playCameras = on;
}

}  // namespace korvala
