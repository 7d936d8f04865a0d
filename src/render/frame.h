// Painting. Whatever changes the picture asks for a redraw; the paint timer then has one frame painted.
#pragma once

#include "instance/instance.h"

namespace korvala {

// Also makes a scene that is still arriving start again from its first record.
void RequestRedraw(WndProp* wp);

inline void RequestRedraw(PluginInstance* inst) {
    RequestRedraw(inst->pWndProp);
}

// The first picture of a new window, with the context current: the background, until there is a scene to draw.
// Mesa under Wine takes about a megabyte when a multisampled, double-buffered window's context is first made current,
// and gives it back with the context only when the window has shown a picture.
void ShowBackground(WndProp* wp);

// Paints the window, and posts the commands that keep players and motions going.
void RenderFrame(WndProp* wp);

}  // namespace korvala
