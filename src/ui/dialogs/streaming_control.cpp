// Streaming Control: playing and positioning the streamed scenes, and the options that their servers are told.
#include "command/interpreter.h"
#include "instance/numbers.h"
#include "render/frame.h"
#include "stream/description.h"
#include "stream/session.h"
#include "ui/dialogs/actions.h"
#include "ui/dialogs/dialogs.h"

namespace korvala {
namespace {

using Client = StreamClientState;

// These rows only pair the buttons with their pictures; what a click does is set in kActions.
constexpr PlayerButton kButtons[] = {
    {IDC_TO_START, ButtonBitmap::ToStart},
    {IDC_STOP, ButtonBitmap::Stop},
    {IDC_PLAY, ButtonBitmap::Play},
    {IDC_PAUSE, ButtonBitmap::Pause},
};

// Describes one check box: a click is written through the command-line property, while the state
// shown is read back from the client's field. The two have to mean the same option.
struct StreamOption {
    int box;
    const char* property;
    int Client::*field;
    void (*after)(PluginInstance* inst) = nullptr;  // what the command line does not
};

constexpr StreamOption kOptions[] = {
    {IDC_FORCE_SPEED, "stream $force_speed", &Client::forceSpeed},
    {IDC_REDUCE_COMPLEXITY, "stream $complexity", &Client::reduceComplexity},
    {IDC_AUTO_REPEAT, "stream $loop", &Client::autorepeat},
    // A command line only stores the flag, which the next request of options takes along; the box sends it now.
    {IDC_TRACK_END, "stream $track_end", &Client::trackEnd, SendStreamOptions},
};

// Clamping turns an index outside the array into a valid one, so -1 yields scene 0. The result is
// a reference because SwitchRendered writes through it.
StreamScene& ShownScene(PluginInstance* inst) {
    return inst->streamClient.scenes[std::clamp(inst->streamingScene, 0, kAudioSlot)];
}

// Rounds times that are not negative to the nearest second: 12.4 gives 12 and 12.5 gives 13.
int WholeSeconds(float seconds) {
    return Truncate(seconds + 0.5);
}

void Fill(Dialog& dialog) {
    ChooseLastStreamingScene(dialog.inst);
}

void UpdateStreamingDialog(Dialog& dialog) {
    const Client& client = dialog.inst->streamClient;
    const StreamScene& scene = ShownScene(dialog.inst);
    // The list is filled again at each update, and before the selection, which refers to a
    // position in it.
    dialog.showEntries(IDC_STREAM_SCENE, StreamSceneEntries(dialog.inst));
    dialog.showSelection(IDC_STREAM_SCENE, dialog.inst->streamingScene);
    dialog.showCheck(IDC_RENDERED, scene.rendered);
    dialog.showInteger(IDC_FRAME_NUMBER, scene.currentFrame);
    dialog.showReal(IDC_STREAM_SPEED, scene.framesPerSec);
    dialog.showReal(IDC_STREAM_END, client.durationMin10);

    // The range comes before the position and the mark, which are both placed on it. One slider
    // step is one second.
    dialog.showRange(IDC_STREAM_SLIDER, {0, WholeSeconds(client.durationMin10)});
    dialog.showPosition(IDC_STREAM_SLIDER, scene.sceneTime);
    // The part that the scene has frames for.
    dialog.showMarkedUpTo(IDC_STREAM_SLIDER, WholeSeconds(TimeOfFrame(scene, scene.frameCount)));

    for (const StreamOption& option : kOptions) dialog.showCheck(option.box, client.*option.field);
    // The speed option can be changed only while no session is under way.
    dialog.showEnabled(IDC_FORCE_SPEED, client.sessionState == SessionState::Idle);
}

// Without a session nothing else moves the scenes, and the controls show where those stand.
void PlaceScenes(Dialog& dialog, int seconds) {
    for (StreamScene& scene : StreamScenes(dialog.inst)) {
        scene.sceneTime = static_cast<float>(seconds);
        // All scenes get the same time, but each frame number follows from the scene's own rate:
        // second 4 is frame 100 at 25 frames per second and frame 40 at 10.
        scene.currentFrame = Truncate(double{scene.framesPerSec} * seconds);
    }
}

// Places the scenes at zero directly, then runs the reset line for the stream.
void ToStart(Dialog& dialog, const Input&) {
    PlaceScenes(dialog, 0);
    RunCommandLine(dialog.inst, "reset", "stream");
}

// Stores the new start time first, because the later "play" is meant to begin there. When idle,
// moving the scenes is enough; otherwise the session is paused and played again to take up the new
// time.
void Seek(Dialog& dialog, int seconds) {
    PluginInstance* inst = dialog.inst;
    SetInteger(inst, "stream $from", seconds);
    if (inst->streamClient.sessionState == SessionState::Idle) return PlaceScenes(dialog, seconds);
    RunCommandLine(inst, "pause", "stream");
    RunCommandLine(inst, "play", "stream");
}

void SlidePosition(Dialog& dialog, const Input& input) {
    // TB_THUMBTRACK arrives again and again during a drag and would restart the stream at each
    // step. TB_ENDTRACK follows the end of an input that has already been handled, and would
    // repeat the seek.
    if (input.scrollCode == TB_THUMBTRACK || input.scrollCode == TB_ENDTRACK) return;
    PluginInstance* inst = dialog.inst;
    const int seconds = dialog.position(input.control);
    if (input.scrollCode == TB_THUMBPOSITION && inst->streamClient.sessionState == SessionState::Playing) {
        RunCommandLine(inst, "pause", "stream");
        SetInteger(inst, "stream $from", seconds);
        RunCommandLine(inst, "play", "stream");
    }
    // Clicks beside the thumb and the arrow and page keys get here as well, so they seek just as a
    // finished drag does.
    Seek(dialog, seconds);
}

// The position in the list is the scene's number, the same one that UpdateStreamingDialog shows as
// the selection.
void ChooseScene(Dialog& dialog, const Input& input) {
    SetInteger(dialog.inst, "stream $scene", dialog.selection(input.control));
}

// Unlike the options, this flag is written straight into the scene and needs only a redraw.
void SwitchRendered(Dialog& dialog, const Input& input) {
    ShownScene(dialog.inst).rendered = dialog.checked(input.control);
    RequestRedraw(dialog.inst);
}

// The lines of these edits play on from the scene's frame, also when the value is the same.

void ConfirmFloat(Dialog& dialog, const Input& input) {
    // Serves two edits and tells them apart by the control: anything but the speed is taken for
    // the end time. Text that is no number is ignored, and a negative number becomes 0.
    const std::optional<double> value = dialog.real(input.control);
    const char* property = input.control == IDC_STREAM_SPEED ? "stream $fps" : "stream $end";
    if (value) SetFloat(dialog.inst, property, ToFloat(std::max(0.0, *value)));
}

void ConfirmFrame(Dialog& dialog, const Input& input) {
    // Text that is no frame number falls back to the current frame, so confirming it still plays
    // on from where the scene stands.
    const int frame = dialog.unsignedInteger(input.control).value_or(ShownScene(dialog.inst).currentFrame);
    SetInteger(dialog.inst, "stream $frame", frame);
}

// The option boxes have no rows here, as Act handles them from kOptions.
constexpr Action kActions[] = {
    {IDC_STREAM_SCENE, Trigger::Select, ChooseScene},      {IDC_TO_START, Trigger::Click, ToStart},
    {IDC_PLAY, Trigger::Click, Send<Command::PlayStream>}, {IDC_PAUSE, Trigger::Click, Send<Command::PauseStream>},
    {IDC_STOP, Trigger::Click, Send<Command::StopStream>}, {IDC_RENDERED, Trigger::Click, SwitchRendered},
    {IDC_STREAM_SLIDER, Trigger::Scroll, SlidePosition},   {IDC_STREAM_SPEED, Trigger::Enter, ConfirmFloat},
    {IDC_STREAM_END, Trigger::Enter, ConfirmFloat},        {IDC_FRAME_NUMBER, Trigger::Enter, ConfirmFrame},
};

// Goes through the option boxes first, then hands the input to the action table. A new option
// needs only a row in kOptions, since the update and this loop both walk that table.
void Act(Dialog& dialog, const Input& input) {
    for (const StreamOption& option : kOptions) {
        if (!input.is(option.box, Trigger::Click)) continue;
        SetInteger(dialog.inst, option.property, dialog.checked(option.box));
        // Setting the property can end with the instance destroyed, so that is tested before the
        // extra step touches it. The step comes last because it has to find the new flag already
        // stored.
        if (option.after && !IsDestroyed(dialog.inst)) option.after(dialog.inst);
    }
    Perform(kActions, dialog, input);
}

}  // namespace

const DialogKind kStreamingControl{.command = Command::StreamingControl,
                                   .templateId = IDD_STREAMING_CONTROL,
                                   .slot = &PluginInstance::streamingDialog,
                                   .buttons = kButtons,
                                   .fill = Fill,
                                   .update = UpdateStreamingDialog,
                                   .act = Act};

// Lies outside the unnamed namespace because the keyboard also calls it, before it opens the
// dialog; Fill uses it for the other ways of opening.
void ChooseLastStreamingScene(PluginInstance* inst) {
    ChooseLastScene(inst, "stream $scene", inst->streamingScene);
}

// Gives the slider's position in whole seconds, which is the unit of its range, or nothing when
// the dialog is not open.
std::optional<float> StreamingControlPosition(PluginInstance* inst) {
    const Dialog* dialog = FindDialog(inst->streamingDialog);
    return dialog ? std::optional(static_cast<float>(dialog->position(IDC_STREAM_SLIDER))) : std::nullopt;
}

}  // namespace korvala
