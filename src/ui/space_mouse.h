// Navigation with a SpaceMouse, which translates and rotates the current object along six axes at once.
#pragma once

#include "instance/instance.h"

struct tagMSG;

namespace korvala {

// Shows a message box when the driver has gone since the window was made.
void OpenSpaceMouse(PluginInstance* inst);
void CloseSpaceMouse(PluginInstance* inst);

// Has the events of an open connection sent to the window in use.
void RetargetSpaceMouse(PluginInstance* inst);

// False for a message that is not the driver's.
bool OnSpaceMouseMessage(WndProp* wp, const tagMSG& message);

}  // namespace korvala
