// The command bus: everything that menus, keys, dialogs, timers and the renderer ask of an instance arrives here.
#pragma once

#include "instance/commands.h"
#include "instance/instance.h"

namespace korvala {

// What a handler is told.
struct CommandCall {
    WndProp* wp;  // of the window that received it
    PluginInstance* inst;
    Command command;
    int parameter;
};

// An id that is no command does nothing.
void RunCommand(WndProp* wp, Command command, int parameter);

}  // namespace korvala
