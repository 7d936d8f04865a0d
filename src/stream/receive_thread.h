// The thread that reads the data connections of all scenes while there is a session. It tells the window thread by
// the commands FrameCountChanged, FrameComplete and StreamEnded (see notifications.h).
#pragma once

#include "instance/instance.h"

namespace korvala {

// For the scenes that are connected. A failure is noted.
[[nodiscard]] bool StartReceiveThread(PluginInstance* inst);

// Waits for the thread's end, then closes every scene. Not under the instance lock.
void StopReceiveThread(PluginInstance* inst);

// Lets the thread put the scene's next frame in the place of the one that was held for saving.
void ReleaseFrame(PluginInstance* inst, StreamScene& scene);

// Closes both connections of a scene that the thread does not read, and drops its unfinished frame and reply.
void CloseScene(PluginInstance* inst, StreamScene& scene);

}  // namespace korvala
