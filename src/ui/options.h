// The commands that switch lighting and rendering options. One table says what each does and when its menu item is
// marked.
#pragma once

#include "instance/commands.h"
#include "instance/instance.h"

namespace korvala {

// Does nothing for a command that is no option.
void RunOptionCommand(PluginInstance* inst, Command command);

// Whether the switch is on, or the choice is the present one. False for a command that is no option.
bool IsOptionSet(const PluginInstance* inst, Command command);

}  // namespace korvala
