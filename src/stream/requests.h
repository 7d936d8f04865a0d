// The six requests of the control dialogue, a dialect of RTSP. Each goes to one scene's server after the other, waits
// for the reply, and stops at the first failure, which it notes (failures.h). Code outside stream/ uses session.h.
#pragma once

#include "instance/instance.h"

namespace korvala {

// Opens both connections of every scene that has frames left. What it opened stays open when it fails.
bool kv_setup(PluginInstance* inst);

// These go to the connected scenes.
bool kv_play(PluginInstance* inst);
bool kv_pause(PluginInstance* inst);
bool kv_teardown(PluginInstance* inst);
bool kv_setparameter(PluginInstance* inst);
bool kv_getparameter(PluginInstance* inst);

// The longest that a page that goes waits for the servers of all its scenes together, whatever they send.
inline constexpr uint32_t kEndAtOnceMs = 2000;

// When the session must end now: drops what has come of replies that were given up, sends TEARDOWN to every connected
// scene at once, and waits for their replies together, up to kEndAtOnceMs in all.
void TearDownAtOnce(PluginInstance* inst);

}  // namespace korvala
