// Diagnostic lines for the log pane of the "Infos and Logs" dialog.
#pragma once

#include "instance/text.h"

namespace korvala {

struct PluginInstance;

// From any thread, and never blocks. Costs next to nothing while the dialog is closed. The format brings its own "\n".
KORVALA_PRINTF(2) void InstanceLog(PluginInstance* inst, const char* format, ...);

}  // namespace korvala
