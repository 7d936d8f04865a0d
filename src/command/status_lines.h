// One-line statistics for the browser's status line. Each leaves the line alone while it has nothing to tell.
#pragma once

#include "instance/instance.h"

namespace korvala {

void ShowTransferStats(PluginInstance* inst);
void ShowRendererStats(PluginInstance* inst);
void ShowGLInfo(PluginInstance* inst);

}  // namespace korvala
