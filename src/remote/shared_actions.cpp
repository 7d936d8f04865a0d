/*
 * Carries out what the user asks for and has the peers do the same, through Remote_Msg,
 * SendOptionRemote or PlayStreamRemote. Messages that name a step or a command go out before the
 * local action, so peers need not wait for it to finish. Where a message reports a resulting
 * value, such as the camera number or an option, the local change has to come first, because the
 * value is read back from the instance.
 */
#include "remote/shared_actions.h"

#include "remote/senders.h"
#include "render/cameras.h"
#include "render/lights.h"
#include "stream/session.h"

namespace korvala {

void ShareViewHome(PluginInstance* inst) {
    Remote_Msg(inst, MessageCode::Home);
    ViewHome(inst);
}

void SharePreviousCamera(PluginInstance* inst) {
    Remote_Msg(inst, MessageCode::PreviousCamera);
    ViewPrevCam(inst);
}

// From the last camera we go to camera 1, but the message takes a peer to the default camera. So the number follows.
void ShareNextCamera(PluginInstance* inst) {
    // Read before ViewNextCam changes currentCamera, as a wrap could not be told afterwards. With
    // 3 as the last camera, a step from 3 sends NextCamera and then Camera 1, while a step from 1
    // sends NextCamera alone.
    const bool wraps = inst->currentCamera >= LastCamera(inst);
    Remote_Msg(inst, MessageCode::NextCamera);
    ViewNextCam(inst);
    if (wraps && inst->currentCamera != 0) Remote_Msg(inst, MessageCode::Camera, Numbers(inst->currentCamera));
}

void ShareNextSubCamera(PluginInstance* inst) {
    Remote_Msg(inst, MessageCode::NextSubCamera);
    ViewNextSubCam(inst);
}

// Peers ignore a camera that does not exist, so they are told the one that it stands for here.
void ShareCamera(PluginInstance* inst, int camera, int sub) {
    // ViewCameraSub settles which camera is current, so the message must follow it. The sub-step
    // is not sent.
    ViewCameraSub(inst, camera, sub);
    Remote_Msg(inst, MessageCode::Camera, Numbers(inst->currentCamera));
}

void ShareCameraPlayer(PluginInstance* inst, bool on) {
    SetCameraPlayer(inst, on);
    if (on) ShareNextSubCamera(inst);
}

void ShareLoopCameras(PluginInstance* inst, Flag on) {
    // Must be set before the call below, which sends the option's present value.
    inst->loopCameras = on;
    SendOptionRemote(inst, &PluginInstance::loopCameras);
}

void ShareInterpolateCameras(PluginInstance* inst, Flag on) {
    inst->interpolate = on;
    SendOptionRemote(inst, &PluginInstance::interpolate);
}

void ShareLight(PluginInstance* inst, SharedOption option, int value) {
    ChangeLight(inst, option, value);
    SendOptionRemote(inst, option);
}

void ShareAnnotation(PluginInstance* inst, int slot, const Annotation& annotation) {
    Remote_Msg(inst, MessageCode::Annotation, {.text = AnnotationLine(slot, annotation)});
    SetAnnotation(inst, slot, annotation);
}

void SharePlayStream(PluginInstance* inst) {
    PlayStreamRemote(inst);
    PlayStream(inst);
}

void SharePauseStream(PluginInstance* inst) {
    Remote_Msg(inst, MessageCode::PauseStream);
    PauseStream(inst);
}

void ShareStopStream(PluginInstance* inst) {
    Remote_Msg(inst, MessageCode::StopStream);
    StopStream(inst);
}

void ShareComplexity(PluginInstance* inst, Flag reduce) {
    Remote_Msg(inst, MessageCode::Complexity, Numbers(reduce));
    SetComplexity(inst, reduce);
}

void ShareForceSpeed(PluginInstance* inst, Flag on) {
    inst->streamClient.forceSpeed = on;
    Remote_Msg(inst, MessageCode::ForceSpeed, Numbers(on));
}

}  // namespace korvala
