// Turning the camera flight or the scene sequence into a video. The encoder runs on a thread of its own and calls back
// for each frame, which the window thread then shows and captures. One export runs at a time in the process.
#pragma once

#include <string_view>

#include "instance/instance.h"

namespace korvala {

// False, with nothing started, when there is no encoder or nothing to encode, or while another export runs.
bool SaveMPEGViewpoints(PluginInstance* inst, std::string_view fileName);
bool SaveMPEGAnimation(PluginInstance* inst, std::string_view fileName);

// Takes the picture that has just been drawn, if it is the one that the encoder waits for.
void CaptureMPEGFrame(WndProp* wp);

// Ends the instance's export, if it has one, with the frames made so far.
void StopMPEGExport(PluginInstance* inst);

}  // namespace korvala
