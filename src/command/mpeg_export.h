// Turning the camera flight or the scene sequence into a video. The encoder runs on a thread of its own and calls back
// for each frame, which the window thread then shows and captures. One export runs at a time in the process.
#pragma once

#include <string>
#include <string_view>

#include "instance/instance.h"

namespace korvala {

enum class MPEGMode { Cameras, Sequence };

// What keeps an export of the instance from starting now, in words for the user; empty when it can start.
std::string MPEGExportRefusal(const PluginInstance* inst, MPEGMode mode);
// Starts the export into that file, or returns what kept it from starting, as above.
std::string StartMPEGExport(PluginInstance* inst, MPEGMode mode, std::string_view fileName);

// The same, for command lines: false, with nothing started, when the export cannot start.
bool SaveMPEGViewpoints(PluginInstance* inst, std::string_view fileName);
bool SaveMPEGAnimation(PluginInstance* inst, std::string_view fileName);

// Takes the picture that has just been drawn, if it is the one that the encoder waits for.
void CaptureMPEGFrame(WndProp* wp);

// Ends the instance's export, if it has one, with the frames made so far. For an instance that is going: nobody is
// told.
void StopMPEGExport(PluginInstance* inst);

}  // namespace korvala
