// The configuration file "qsfconf.txt" in the browser's Plugins folder: one "key: value" a line.
#pragma once

#include <string>
#include <string_view>

#include "instance/settings.h"

namespace korvala {

// Reads the file over the settings held. The first call writes the file, with the defaults, if there is none.
void ReadConfigFile();

// Lines that do not parse are ignored, and keys that are missing keep their values.
void ParseConfig(ConfigSettings& config, std::string_view text);
std::string FormatConfig(const ConfigSettings& config);

}  // namespace korvala
