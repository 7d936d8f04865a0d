// How the streaming client tells the user of a failure. A message box dispatches messages, in which another request, a
// new description or the instance's destruction may arrive. So failures are only noted where they happen, and shown
// once the session is in a settled state.
#pragma once

#include <string>

#include "instance/instance.h"

namespace korvala {

// A text that is already due is not noted again.
void NoteFailure(PluginInstance* inst, std::string text);

// One box after the other. Called from inside one of them, it leaves its boxes to the outer call.
void ShowFailures(PluginInstance* inst);

}  // namespace korvala
