// Switching the display into stereo for the full-screen window. Both need the window's context current.
#pragma once

#include <string>

#include "instance/wnd_prop.h"

namespace korvala {

inline constexpr char kStereoExtensionRequired[] = "Stereo not supported.\nOpenGL Stereo Extension required.";

// Returns what to tell the user when there can be no stereo, else an empty text.
std::string EnableStereo(WndProp* wp);
void DisableStereo(WndProp* wp);

}  // namespace korvala
