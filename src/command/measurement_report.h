// The measurement log made readable: as a page for people, and as a text file for programs.
#pragma once

#include <string>

#include "instance/instance.h"

namespace korvala {

void ShowMeasurement(PluginInstance* inst);

// The first line is "0 0 <seconds> <microseconds>", the clock at the first event. Each event is then a line of
// microseconds since that time, code and value. An empty log writes no file. False when the file cannot be written.
bool SaveMeasurement(PluginInstance* inst, const std::string& fileName);

}  // namespace korvala
