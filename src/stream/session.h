// The stream session: all scenes are set up, played, paused and stopped as one. For the window thread, which waits
// here for the servers. Failures are shown in message boxes before these return, so the instance may be gone by then.
#pragma once

#include "instance/instance.h"

namespace korvala {

// Plays from `startTime`, setting the session up if there is none. While playing it only resets the frame counters.
void PlayStream(PluginInstance* inst);
void PauseStream(PluginInstance* inst);
void StopStream(PluginInstance* inst);

// Tells the servers the rates, the flags and the particle filter as they are now. Nothing without a session.
void SendStreamOptions(PluginInstance* inst);
// Stores the flag, and sends the options.
void SetComplexity(PluginInstance* inst, Flag reduce);

// Stops the session and frees the scenes, without any message.
void EndStreaming(PluginInstance* inst);

// Closes a scene that has no more to send. With the last one the session is over.
void EndScene(PluginInstance* inst, StreamScene& scene);

}  // namespace korvala
