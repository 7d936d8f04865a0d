// The steps by which pointer, keys and SpaceMouse move the current object and the view. Each records itself.
#pragma once

#include "instance/instance.h"
#include "render/object_moves.h"

namespace korvala {

// A movement along the axes of the view: right, up, and towards the viewer.
struct ViewMove {
    double x = 0, y = 0, z = 0;
};

void RotationStep(PluginInstance* inst, Rotation rotation, int object, Quat delta, Peers peers);
// In focal distances.
void TranslationStep(PluginInstance* inst, ViewMove move, Peers peers);
void ScaleStep(PluginInstance* inst, double factor);

// Goes to a camera, or to a step of the flight from it, and takes the peers along.
void CameraStep(PluginInstance* inst, int camera, int sub = 0);

// Follows the hyperlink at a window point.
void PickStep(WndProp* wp, int x, int y);

// Motions that take one step per frame are multiplied by this, so that slow frames do not slow them down as much.
double FramePace(const WndProp* wp);

}  // namespace korvala
