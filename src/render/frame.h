// Painting. Whatever changes the picture asks for a redraw; the paint timer then has one frame painted.
#pragma once

#include "instance/instance.h"

namespace korvala {

// Also makes a scene that is still arriving start again from its first record.
void RequestRedraw(WndProp* wp);

inline void RequestRedraw(PluginInstance* inst) {
    RequestRedraw(inst->pWndProp);
}

// Paints the window, and posts the commands that keep players and motions going.
void RenderFrame(WndProp* wp);

}  // namespace korvala
