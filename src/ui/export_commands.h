// The "Save As" items of the menu: each asks for a file name and starts its export.
#pragma once

#include "ui/command_bus.h"

namespace korvala {

void RunExportCommand(const CommandCall& call);

// False where the menu greys the item: what keeps the export from starting is known before a file is asked for.
bool CanStartExport(const PluginInstance* inst, Command command);

}  // namespace korvala
