// The command language, through which outside programs, replays and dialogs drive an instance. A line is a verb (the
// command) and its arguments, the first word of which names an object. For the window thread.
#pragma once

#include "command/call.h"

namespace korvala {

struct CommandAnswer {
    CommandResult result;
    std::optional<std::string> reply;
};

// Records the line if the instance records, whether or not it is understood. A line may show a message box, so the
// instance may have been destroyed when this returns.
CommandAnswer RunCommandLine(PluginInstance* inst, std::string_view command, std::string_view arguments);

CommandAnswer RunOnCurrentInstance(std::string_view command, std::string_view arguments);

}  // namespace korvala
