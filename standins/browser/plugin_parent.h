// The window in which a host puts its plug-ins' windows.
//
// On Windows that is the host's top-level window itself. Debian 12's Wine shows nothing that OpenGL draws into a
// child window, unless one of its ancestors belongs to another process. So there the program is started a second
// time, only to own a plain window between the two.
#pragma once

#include <windows.h>

#include <optional>

namespace browser {

// To be called first in main. In the second process it serves that window and gives the code to exit with.
std::optional<int> ServePluginParent(int argc, char** argv);

// Returns the parent for plug-in windows. It covers `topLevel`'s client area, whatever size that takes, and goes away
// with it. `topLevel` must be visible.
HWND PluginParent(HWND topLevel);

}  // namespace browser
