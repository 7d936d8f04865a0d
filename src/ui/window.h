// The plug-in's window class, and the child window that covers the one that the browser hands over.
#pragma once

#include <algorithm>
#include <cstdint>

#include "instance/instance.h"

namespace korvala {

inline constexpr char kInlineClassName[] = "Korvala Inline";

// The most pixels that the window system takes on either side of a window. Under Wine a larger one ends the whole
// host process when its GL context is made current, so every size from the page or the browser is held to it.
inline constexpr int kMaxWindowSize = INT16_MAX;

constexpr int WindowSize(int64_t pixels) {
    return static_cast<int>(std::clamp<int64_t>(pixels, 0, kMaxWindowSize));
}

void RegisterInlineClass();
void UnregisterInlineClass();

// Subclasses the browser's window, whose next paint creates ours. A null window hands it back.
void SetInstanceWindow(PluginInstance* inst, NPWindow* window);

// Does what the page asked to be done at the start. A streamed scene needs both its window and its description for
// that, so each of them calls this when it has come.
void PostStartUpCommands(PluginInstance* inst);

// The embedded or the full-screen window, by which context it is given, in the size that the context holds.
bool CreateInlineWindow(WndProp* wp);

void DestroyInstanceWindows(PluginInstance* inst);

}  // namespace korvala
