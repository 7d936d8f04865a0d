// The "Save As" items of the menu: each asks for a file name and starts its export.
#pragma once

#include "ui/command_bus.h"

namespace korvala {

void RunExportCommand(const CommandCall& call);

}  // namespace korvala
