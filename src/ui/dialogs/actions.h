// What the dialogs' controls have in common: tables of actions, and changes that are made as recorded command lines.
#pragma once

#include "ui/dialogs/dialog.h"

namespace korvala {

struct Action {
    int control;
    Trigger trigger;
    void (*run)(Dialog&, const Input&);
};

void Perform(std::span<const Action> actions, Dialog& dialog, const Input& input);

// The `act` of a dialog that has only such a table.
template <const auto& actions>
void PerformFrom(Dialog& dialog, const Input& input) {
    Perform(actions, dialog, input);
}

// For a button that does what a menu item does.
template <Command command>
void Send(Dialog& dialog, const Input&) {
    SendCommand(dialog.inst, command);
}

// For the play and stop buttons of a player whose command toggles it.
template <Flag PluginInstance::*playing, bool on, Command toggle>
void SwitchPlayer(Dialog& dialog, const Input&) {
    if ((dialog.inst->*playing != 0) != on) SendCommand(dialog.inst, toggle);
}

template <Command up, Command down>
void Spin(Dialog& dialog, const Input& input) {
    if (input.scrollCode == SB_LINEUP) SendCommand(dialog.inst, up);
    if (input.scrollCode == SB_LINEDOWN) SendCommand(dialog.inst, down);
}

// These run, and so record, a "set" line. A float is written so that it is read back the same.
void SetText(PluginInstance* inst, const char* property, const std::string& value);
void SetInteger(PluginInstance* inst, const char* property, int value);
void SetFloat(PluginInstance* inst, const char* property, float value);

// The entries of a list of the streamed scenes.
std::vector<std::string> StreamSceneEntries(PluginInstance* inst);
// Such a list begins with the last scene. That choice is recorded, since the lines that follow act on it.
void ChooseLastScene(PluginInstance* inst, const char* property, int chosenScene);

}  // namespace korvala
