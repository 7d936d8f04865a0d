// Where the browser and this module are.
#pragma once

#include <string>

struct HINSTANCE__;

namespace korvala {

// The full file name of the browser's executable.
std::string ExecutablePath();

// The module that holds this code and its resources, whatever its file is called.
HINSTANCE__* PluginModule();

}  // namespace korvala
