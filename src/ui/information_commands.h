// The bus commands that tell about the instance: status lines, pages and the measurement file.
#pragma once

#include "ui/command_bus.h"

namespace korvala {

void RunInformationCommand(const CommandCall& call);

}  // namespace korvala
