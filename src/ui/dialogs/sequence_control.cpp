// Sequence Control: playing and positioning the first numbered sequence of scene files.
#include "instance/numbers.h"
#include "render/sequence.h"
#include "ui/dialogs/actions.h"

namespace korvala {
namespace {

using Inst = PluginInstance;

constexpr PlayerButton kButtons[] = {
    {IDC_TO_START, ButtonBitmap::ToStart},
    {IDC_STOP, ButtonBitmap::Stop},
    {IDC_PLAY, ButtonBitmap::Play},
};

// Const, so that the handlers change the sequence through its properties and commands instead of
// writing to the buffer.
const StreamBuffer& SequenceOf(const Dialog& dialog) {
    return dialog.inst->streams[kFirstSequence];
}

void UpdateSequenceDialog(Dialog& dialog) {
    const StreamBuffer& sequence = SequenceOf(dialog);
    dialog.showCheck(IDC_LOOP_SEQUENCE, dialog.inst->loopSequence);
    // The range goes before the position, because a trackbar keeps its position within the range
    // it has at the time.
    dialog.showRange(IDC_FRAME_SLIDER, {sequence.firstFrame, sequence.lastFrame});
    dialog.showPosition(IDC_FRAME_SLIDER, sequence.currentFrame);
    dialog.showInteger(IDC_FIRST_FRAME, sequence.firstFrame);
    dialog.showInteger(IDC_LAST_FRAME, sequence.lastFrame);
    dialog.showInteger(IDC_CURRENT_FRAME, sequence.currentFrame);
    dialog.showReal(IDC_SEQUENCE_SPEED, sequence.fps);
}

void SwitchLoop(Dialog& dialog, const Input& input) {
    SetInteger(dialog.inst, "sequence $loop", dialog.checked(input.control));
}

// The sequence drops a request while another frame is on its way. Such a one is not recorded: a replay would make it.
void LoadFrame(Dialog& dialog, const std::string& number) {
    if (!IsFetchingFrame(dialog.inst)) SetText(dialog.inst, "sequence $frame", number);
}

// Runs for each scroll notification, so also many times during one drag.
void SlideFrame(Dialog& dialog, const Input& input) {
    const int frame = dialog.position(input.control);
    // The number follows the thumb even when LoadFrame drops the request.
    dialog.setText(IDC_CURRENT_FRAME, std::to_string(frame));
    // Notifications that repeat the current frame ask for nothing.
    if (frame != SequenceOf(dialog).currentFrame) LoadFrame(dialog, std::to_string(frame));
    // Sent once the mouse button or key is released. Until then the thumb and the number belong to
    // the user.
    if (input.scrollCode != TB_ENDTRACK) return;
    // Both controls were moved past what the dialog last showed in them. Forgetting that lets the
    // next update put them back: if the thumb was left at 40 and the request was dropped at frame
    // 37, they return to 37.
    dialog.forget(IDC_FRAME_SLIDER);
    dialog.forget(IDC_CURRENT_FRAME);
}

// Takes effect while typing. An empty edit or one without a number counts as 0, and 12.5 is passed
// on as "12.500000".
void TypeSpeed(Dialog& dialog, const Input& input) {
    SetText(dialog.inst, "sequence $fps", Format("%f", ToFloat(dialog.real(input.control).value_or(0))));
}

// Serves both bounds and tells them apart by the control, so a third edit would need its own case.
// An empty edit changes nothing.
void ConfirmBound(Dialog& dialog, const Input& input) {
    const std::string text = dialog.text(input.control);
    if (!text.empty()) SetText(dialog.inst, input.control == IDC_FIRST_FRAME ? "sequence $from" : "sequence $to", text);
}

// Here an empty edit does have a meaning: back to the first frame. A number goes through LoadFrame
// and is dropped while another frame is being fetched.
void ConfirmFrame(Dialog& dialog, const Input& input) {
    const std::string text = dialog.text(input.control);
    text.empty() ? SendCommand(dialog.inst, Command::FirstFrame) : LoadFrame(dialog, text);
}

// Play and Stop share a command and differ in the flag value given to SwitchPlayer. Frame numbers
// wait for Enter, so that typing 120 does not load frames 1 and 12 on the way.
constexpr Action kActions[] = {
    {IDC_TO_START, Trigger::Click, Send<Command::FirstFrame>},
    {IDC_PLAY, Trigger::Click, SwitchPlayer<&Inst::playSequence, true, Command::PlaySequence>},
    {IDC_STOP, Trigger::Click, SwitchPlayer<&Inst::playSequence, false, Command::PlaySequence>},
    {IDC_LOOP_SEQUENCE, Trigger::Click, SwitchLoop},
    {IDC_FRAME_SLIDER, Trigger::Scroll, SlideFrame},
    {IDC_FRAME_SPIN, Trigger::Scroll, Spin<Command::NextFrame, Command::PreviousFrame>},
    {IDC_SEQUENCE_SPEED, Trigger::Type, TypeSpeed},
    {IDC_FIRST_FRAME, Trigger::Enter, ConfirmBound},
    {IDC_LAST_FRAME, Trigger::Enter, ConfirmBound},
    {IDC_CURRENT_FRAME, Trigger::Enter, ConfirmFrame},
};

}  // namespace

const DialogKind kSequenceControl{.command = Command::SequenceControl,
                                  .templateId = IDD_SEQUENCE_CONTROL,
                                  .slot = &Inst::sequenceDialog,
                                  .buttons = kButtons,
                                  .update = UpdateSequenceDialog,
                                  .act = PerformFrom<kActions>};

}  // namespace korvala
