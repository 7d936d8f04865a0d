// The control dialogs, as the rest of the user interface sees them. They are modeless, and an instance has at most one
// of each kind. RefreshDialogs is in instance/window_services.h.
#pragma once

#include <optional>

#include "instance/commands.h"
#include "instance/instance.h"

namespace korvala {

// Opens the dialog that has this command, or brings it back if it is open. Any other command does nothing.
void RunDialogCommand(PluginInstance* inst, Command command);

void CloseDialogs(PluginInstance* inst);

// Gives the open dialogs to the window that now shows the scene, in front of which they then stay, and which takes
// them along when it goes.
void MoveDialogsTo(PluginInstance* inst, WindowHandle window);

// As Streaming Control does when it opens.
void ChooseLastStreamingScene(PluginInstance* inst);
// In seconds; nothing while Streaming Control is closed.
std::optional<float> StreamingControlPosition(PluginInstance* inst);

}  // namespace korvala
