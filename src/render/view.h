// The view: OpenGL's state, viewport, projection and model-view for one eye, before each walk.
//
// The model-view is left pushed once. Records that place geometry pop and push again to get back to the camera's.
#pragma once

#include "instance/instance.h"

namespace korvala {

enum class Clear { No, Yes };

// For the context's eye and view. `object` is the one whose camera and movements apply.
void SetupView(WndProp* wp, Clear clear, int object);

// All of the window's draw buffer, whatever view and eye are drawn.
void ClearWindow(const WndProp* wp);

// Loads projection and model-view for a camera, or for the instance's step of the flight from it to the next one.
void ApplyCamera(WndProp* wp, const CameraEntry& camera, const CameraEntry* flightTarget);

// The camera at fraction t of a flight: its focal point moves in a straight line while it turns about that point.
CameraValues FlyCamera(const CameraValues& from, const CameraValues& to, double t);

}  // namespace korvala
