// The six requests of the control dialogue, a dialect of RTSP. Each goes to one scene's server after the other, waits
// for the reply, and stops at the first failure, which it notes (failures.h). Code outside stream/ uses session.h.
#pragma once

#include "instance/instance.h"

namespace korvala {

// Opens both connections of every scene that has frames left. What it opened stays open when it fails.
bool kv_setup(PluginInstance* inst);

// What a request does with the rest of a reply that was given up: it waits for it and skips it, or, when the session
// must end now, drops what has come of it and waits for nothing but its own reply.
enum class StaleReply { Skip, Drop };

// These go to the connected scenes.
bool kv_play(PluginInstance* inst);
bool kv_pause(PluginInstance* inst);
bool kv_teardown(PluginInstance* inst, StaleReply stale = StaleReply::Skip);
bool kv_setparameter(PluginInstance* inst);
bool kv_getparameter(PluginInstance* inst);

}  // namespace korvala
