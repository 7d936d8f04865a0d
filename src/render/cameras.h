// Going from camera to camera, along the flights between them, and back to the home view. Each of these ends in a
// redraw request; none tells the collaboration peers.
#pragma once

#include "instance/instance.h"

namespace korvala {

// A camera beyond the last one is the last one. A negative camera, or a step that no flight has, leaves the present
// one.
void ViewCameraSub(PluginInstance* inst, int camera, int sub);

inline void ViewCameraNr(PluginInstance* inst, int camera) {
    ViewCameraSub(inst, camera, 0);
}

// Without interpolation a flight goes straight from one camera to the next.
int StepsPerCamera(const PluginInstance* inst);
// Of a flight past that many cameras, counted from 0. A looping flight goes on almost to the next camera.
int64_t LastFlightStep(const PluginInstance* inst, int cameras);

// These go round: camera 1 follows the last one.
void ViewPrevCam(PluginInstance* inst);
void ViewNextCam(PluginInstance* inst);
// The next step of the flight, or the next camera where there is no further step.
void ViewNextSubCam(PluginInstance* inst);

// Stops the camera player and the motions, and undoes what the user did to the scene.
void ViewHome(PluginInstance* inst);

// Only the switch: whoever turns the player on also takes its first step, and each paint then asks for the next.
void SetCameraPlayer(PluginInstance* inst, bool on);

}  // namespace korvala
