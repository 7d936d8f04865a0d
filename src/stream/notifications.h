// What the window thread does about the receive thread's news. Each takes its part of the scene's news, and does
// nothing, returning false, when there is none or there is no such scene.
#pragma once

#include "instance/instance.h"

namespace korvala {

bool OnFrameCountChanged(PluginInstance* inst, int scene);

// Moves the scene's position on and has the frame drawn, and saved if frames are being saved. Stands for all frames
// that have arrived since the last call. A scene that is not rendered only moves on, and gives false too.
bool OnFrameComplete(PluginInstance* inst, int scene);

bool OnStreamEnded(PluginInstance* inst, int scene);

}  // namespace korvala
