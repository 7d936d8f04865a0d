// The instance on which outside callers and replays act. Its handle is its place in the instance table.
#pragma once

#include "instance/instance.h"

namespace korvala {

// The first of the table until another is chosen, and again once that one is gone. Null while the table is empty.
PluginInstance* CurrentInstance();
int CurrentHandle();

// False when there is no such instance.
bool ChooseInstance(int handle);

// For an instance that is being destroyed.
void ForgetChoiceOf(const PluginInstance* inst);

}  // namespace korvala
