// The page that tells of the platform, the settings in force and the contents of the scene.
#pragma once

#include "instance/instance.h"

namespace korvala {

// The figures are those of the last frame in the window in use.
void ShowConfiguration(PluginInstance* inst);

}  // namespace korvala
