// The keys of the plug-in window, by virtual-key code.
#pragma once

#include "instance/instance.h"

namespace korvala {

void OnKeyDown(PluginInstance* inst, unsigned key);
void OnKeyUp(PluginInstance* inst, unsigned key);

// Alt, or any key while Alt is held.
void OnSystemKey(PluginInstance* inst, unsigned key, bool held);

// For when the focus goes, as with Alt+Tab: the keys will be released in another window.
void ForgetModifierKeys(PluginInstance* inst);

}  // namespace korvala
