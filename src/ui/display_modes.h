// Where and how the scene is shown: in the page or on the full screen; mono, stereo, one eye, or two walls side by
// side.
#pragma once

#include "instance/commands.h"
#include "instance/instance.h"

namespace korvala {

// For the commands from EmbeddedMono to DualWallStereo. Stereo that the driver cannot show is refused with a box.
void SetDisplayMode(WndProp* wp, Command mode);

// The command that stands for the mode in force.
Command DisplayModeOf(const PluginInstance* inst);

}  // namespace korvala
