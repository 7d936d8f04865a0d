// The few things that the lower folders ask of the window. They are defined where they belong, in ui/ and command/,
// and are for the window thread only.
#pragma once

#include <cstdint>
#include <string>

#include "instance/commands.h"

namespace korvala {

struct PluginInstance;
struct WndProp;

// To the window in use; nothing happens while there is none. A posted command runs after the caller has returned.
void PostCommand(PluginInstance* inst, Command command, int parameter = 0);
void SendCommand(PluginInstance* inst, Command command, int parameter = 0);

// Does nothing while the timer is armed, so any number of requests make one paint.
void StartPaintTimer(WndProp* wp, uint32_t milliseconds);
void StopPaintTimer(PluginInstance* inst);
void StartSequenceTimer(PluginInstance* inst, uint32_t milliseconds);
void StopSequenceTimer(PluginInstance* inst);

void LeaveFullScreen(PluginInstance* inst);
void ActivateWindow(PluginInstance* inst);

// The exports take a finished picture from the buffer that it was drawn into, before the swap. Its TIFF file is written
// once the context and the instance lock have been released, since that may end in a message box.
void CapturePaintedFrame(WndProp* wp);
void SaveCapturedFrame(PluginInstance* inst);
// Paints now and writes the picture under exactly this name, or shows in a box why it could not. True when the file
// was written.
bool SavePaintedFrameAs(PluginInstance* inst, const std::string& fileName);

// Has the open dialogs show what has changed, which records and sends nothing. Every bus command, command line and
// peer's message ends with this, so only a change that comes by another way needs a call of its own.
void RefreshDialogs(PluginInstance* inst);
// Does nothing while "Infos and Logs" is closed.
void AppendToLogPane(PluginInstance* inst, const std::string& text);

}  // namespace korvala
