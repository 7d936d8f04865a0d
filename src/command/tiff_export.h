// Saving painted frames as TIFF files. These only arm an export; the paints that follow write the files.
//
// A name may hold one integer conversion, such as "%04d". During a camera replay it takes the camera position, and
// otherwise the next value of a counter that all instances share. Each returns false for a name that is empty or too
// long.
#pragma once

#include <string_view>

#include "instance/instance.h"

namespace korvala {

// The next frame, or every frame for as long as a player is running.
bool SaveTiffFrame(PluginInstance* inst, std::string_view fileName);
// Starts the camera player.
bool SaveTiffViewpoints(PluginInstance* inst, std::string_view fileName);
// Starts the sequence player. A streamed scene saves every frame that it shows from now on, and there a run of "*" or
// "0" in the name stands for the frame number.
bool SaveTiffAnimation(PluginInstance* inst, std::string_view fileName);

}  // namespace korvala
