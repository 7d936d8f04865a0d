// The commands that choose an object, a camera or a frame, run the players, and open web pages.
#pragma once

#include "ui/command_bus.h"

namespace korvala {

void OnSelectObject(const CommandCall& call);
void OnStraighten(const CommandCall& call);

// Home, the previous and the next camera, the next step of a flight; the first, previous and next frame.
void OnEnumerate(const CommandCall& call);
void OnSelectCamera(const CommandCall& call);
void OnReplayCameras(const CommandCall& call);
void OnInterpolateCameras(const CommandCall& call);
void OnLoopCameras(const CommandCall& call);
void OnPlaySequence(const CommandCall& call);

// These open a new browser window, and leave full screen so that it can be seen.
void OnProductPage(const CommandCall& call);
void OnHomePage(const CommandCall& call);
void OnNewWebBrowser(const CommandCall& call);
void OnShowTexture(const CommandCall& call);

}  // namespace korvala
