// The binding to the MPEG encoder library, which is loaded at start-up if it is installed.
#pragma once

#include <string>

#include "command/mpeg_encoder_interface.h"

namespace korvala {

// A missing library is no error. One that cannot be used is reported in a message box.
bool LoadBbMPEG();
void UnloadBbMPEG();

// Returns when the video is written, or when the callback has failed to deliver a frame.
void MakeMPEG(const std::string& fileName, int width, int height, int frameCount, MPEGFrameCallback getFrame);

}  // namespace korvala
