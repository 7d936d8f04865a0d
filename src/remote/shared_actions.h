// What the user does for everybody: each of these tells the collaboration peers and does the same here. The menu, the
// keys, the dialogs and the command lines all come through here. For the window thread.
//
// Moves of objects need none: they are marked as changed, and the next paint sends them.
#pragma once

#include "instance/instance.h"
#include "remote/messages.h"

namespace korvala {

void ShareViewHome(PluginInstance* inst);
void SharePreviousCamera(PluginInstance* inst);
void ShareNextCamera(PluginInstance* inst);
void ShareNextSubCamera(PluginInstance* inst);
// The peers go to the camera itself, whatever the step.
void ShareCamera(PluginInstance* inst, int camera, int sub = 0);
// The player runs only here, and shares each of its steps.
void ShareCameraPlayer(PluginInstance* inst, bool on);
// These two ask for no redraw.
void ShareLoopCameras(PluginInstance* inst, Flag on);
void ShareInterpolateCameras(PluginInstance* inst, Flag on);

// For every option that ChangeLight takes. The headlight's direction stays our own.
void ShareLight(PluginInstance* inst, SharedOption option, int value);

void ShareAnnotation(PluginInstance* inst, int slot, const Annotation& annotation);

// All of these but ShareForceSpeed may talk to the streaming servers and show message boxes. Play starts at
// `startTime`, so set that first.
void SharePlayStream(PluginInstance* inst);
void SharePauseStream(PluginInstance* inst);
void ShareStopStream(PluginInstance* inst);
void ShareComplexity(PluginInstance* inst, Flag reduce);
void ShareForceSpeed(PluginInstance* inst, Flag on);

}  // namespace korvala
