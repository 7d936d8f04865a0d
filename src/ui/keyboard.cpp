/*
 * Turns key presses into commands and camera steps, and keeps track of the modifier keys held. A
 * press first updates the modifier bits and then looks for an action in kKeyActions, while a
 * release changes only the bits. The bits and the cursor that depends on them are shared with
 * navigation. They have to be cleared when the focus goes, or a key released elsewhere would seem
 * held.
 */
#include "ui/keyboard.h"

#include <windows.h>

#include "instance/window_services.h"
#include "render/math.h"
#include "ui/dialogs/dialogs.h"
#include "ui/pointer.h"
#include "ui/user_steps.h"

namespace korvala {
namespace {

// On the trackball, or in focal distances.
constexpr double kArrowStep = 0.02;

// The template arguments here and in the next two functions make plain functions of them, which is
// what KeyAction::run can point to.
template <Command command>
void Send(PluginInstance* inst) {
    SendCommand(inst, command);
}

template <int direction>
void Turn(PluginInstance* inst) {
    // The rotation is that of a short horizontal drag from the trackball's centre, to 0.02 for the
    // right arrow and to -0.02 for the left.
    RotationStep(inst, Rotation::Camera, inst->currentObject, Trackball(0, 0, direction * kArrowStep, 0), Peers::Skip);
}

template <int direction>
void Advance(PluginInstance* inst) {
    TranslationStep(inst, {.z = direction * kArrowStep}, Peers::Skip);
}

// Without streamed scenes, one command both starts and stops the player, chosen by whether there
// is more than one stream. With them, playing and pausing are separate commands, picked by the
// session's state.
void TogglePlayer(PluginInstance* inst) {
    if (StreamScenes(inst).empty()) {
        SendCommand(inst, inst->streamCount > 1 ? Command::PlaySequence : Command::ReplayCameras);
    } else if (inst->streamClient.sessionState == SessionState::Playing) {
        PostCommand(inst, Command::PauseStream);
    } else {
        // Play is to go on from where the last scene stands. The time is stored before the command
        // is posted, and back() is valid because an empty list was handled above.
        inst->streamClient.startTime = StreamScenes(inst).back().sceneTime;
        PostCommand(inst, Command::PlayStream);
    }
}

// These commands toggle, so each is sent only while its player runs; otherwise it would start it.
void StopPlayers(PluginInstance* inst) {
    if (inst->playCameras) SendCommand(inst, Command::ReplayCameras);
    if (inst->playSequence) SendCommand(inst, Command::PlaySequence);
}

void OpenStreamingControl(PluginInstance* inst) {
    ChooseLastStreamingScene(inst);
    SendCommand(inst, Command::StreamingControl);
}

struct KeyAction {
    unsigned key;
    void (*run)(PluginInstance* inst);
};

// Virtual-key codes of letters equal their capitals, so 'G' matches with or without Shift.
constexpr KeyAction kKeyActions[] = {
    {VK_PRIOR, Send<Command::PreviousCamera>},
    {VK_NEXT, Send<Command::NextCamera>},
    {VK_HOME, Send<Command::Home>},
    {VK_END, LeaveFullScreen},
    {VK_LEFT, Turn<-1>},
    {VK_RIGHT, Turn<1>},
    {VK_UP, Advance<1>},
    {VK_DOWN, Advance<-1>},
    {'G', Send<Command::AboutPlatform>},
    {'P', TogglePlayer},
    {'Q', Send<Command::SteeringControl>},
    {'R', Send<Command::AboutRendering>},
    {'S', StopPlayers},
    {'T', Send<Command::AboutTransfer>},
    {'W', OpenStreamingControl},
};

int ModifierOf(unsigned key) {
    return key == VK_SHIFT ? kShiftKey : key == VK_CONTROL ? kControlKey : key == VK_MENU ? kAltKey : 0;
}

void SetModifierKeys(PluginInstance* inst, int mask, bool held) {
    // Leaves the cursor alone for ordinary keys, whose mask is 0.
    if (mask == 0) return;
    int& keys = inst->navigation.modifierKeys;
    // Only the given bit changes: with Shift and Control held, releasing Shift leaves Control set.
    keys = held ? keys | mask : keys & ~mask;
    SetNavigationCursor(inst);
}

}  // namespace

void OnKeyDown(PluginInstance* inst, unsigned key) {
    SetModifierKeys(inst, ModifierOf(key), true);
    const auto action = std::ranges::find(kKeyActions, key, &KeyAction::key);
    // Windows repeats the key-down message while a key is held, so holding an arrow key keeps
    // moving the camera.
    if (action != std::end(kKeyActions)) action->run(inst);
}

void OnKeyUp(PluginInstance* inst, unsigned key) {
    SetModifierKeys(inst, ModifierOf(key), false);
}

void OnSystemKey(PluginInstance* inst, unsigned key, bool held) {
    SetModifierKeys(inst, kAltKey | ModifierOf(key), held);
}

void ForgetModifierKeys(PluginInstance* inst) {
    inst->navigation.modifierKeys = 0;
}

}  // namespace korvala
