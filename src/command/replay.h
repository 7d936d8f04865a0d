// Replaying a session file: a thread keeps the recorded gaps and hands each command to the command interface, which
// acts on its current instance.
#pragma once

#include <string>

#include "instance/instance.h"

namespace korvala {

// Ends a replay first; an empty name does only that. False when the file cannot be read.
bool OpenReplayFile(PluginInstance* inst, const std::string& name);

// False when a replay runs already, no file is open or there is no thread to be had. At the end of the file the replay
// stops by itself.
bool StartReplay(PluginInstance* inst);

// Returns at once and closes the file. A command whose time or resumption was being waited for still runs.
void StopReplay(PluginInstance* inst);
// Also lifts the pause, which all replays share.
void AbortReplay(PluginInstance* inst);

}  // namespace korvala
