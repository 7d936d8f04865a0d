// What the pointer and the keys leave for their next message.
#pragma once

#include <cstdint>

namespace korvala {

enum ModifierKey { kShiftKey = 1, kControlKey = 2, kAltKey = 4 };

struct NavigationState {
    int modifierKeys = 0;
    // Window pixels, y downward: the previous step of the drag, and its start.
    int lastX = 0, lastY = 0;
    int pressX = 0, pressY = 0;
    float dragY = 0;  // from the pointer back to the press, in window heights
    uint32_t pressTick = 0, lastRotateTick = 0;
};

}  // namespace korvala
