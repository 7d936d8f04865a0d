// The commands of streamed scenes: the user's play, pause and stop, and the notifications of the receive thread.
#pragma once

#include "ui/command_bus.h"

namespace korvala {

void PlayStreamCommand(const CommandCall& call);
void PauseStreamCommand(const CommandCall& call);
void StopStreamCommand(const CommandCall& call);
// Stops a stream that plays, and plays any other from where it stands.
void ToggleStreamCommand(const CommandCall& call);

void FrameCountChangedCommand(const CommandCall& call);
void FrameCompleteCommand(const CommandCall& call);
void StreamEndedCommand(const CommandCall& call);

}  // namespace korvala
