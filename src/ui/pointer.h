// Navigation with the left button and the wheel. What a drag does depends on the pointer mode, which a held modifier
// key overrides. Points are in window pixels, y downward.
#pragma once

#include "instance/commands.h"
#include "instance/instance.h"

namespace korvala {

void OnButtonDown(WndProp* wp, int x, int y);
void OnDrag(WndProp* wp, int x, int y);
void OnButtonUp(WndProp* wp);
// 120 to a notch, positive away from the user.
void OnWheel(WndProp* wp, int distance);

// Shows what a drag would do now.
void SetNavigationCursor(const PluginInstance* inst);

// The mode that one of the Pointer commands selects.
constexpr int PointerModeOf(Command command) {
    return command - Command::PointerPick;
}

void SetPointerMode(PluginInstance* inst, int mode);

// The motions that go on by themselves, one step after each paint.
void SpinStep(PluginInstance* inst, Command spin);
void WalkStep(WndProp* wp);

}  // namespace korvala
