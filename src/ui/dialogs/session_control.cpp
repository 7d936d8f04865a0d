// Session Control: recording the user's actions into a session file, and replaying one.
#include "command/interpreter.h"
#include "command/recording.h"
#include "command/replay.h"
#include "ui/dialogs/actions.h"
#include "ui/file_dialog.h"

namespace korvala {
namespace {

constexpr PlayerButton kButtons[] = {
    {IDC_REPLAY_LOAD, ButtonBitmap::ToStart}, {IDC_REPLAY_STOP, ButtonBitmap::Stop},
    {IDC_REPLAY_PLAY, ButtonBitmap::Play},    {IDC_REPLAY_PAUSE, ButtonBitmap::Pause},
    {IDC_RECORD, ButtonBitmap::Record},
};

// The longest file name that Browse lets the file dialog return.
constexpr size_t kMaxFileName = 1023;
// RunTypedLine's limits for the first word and for the rest of the line. A verb of 127 characters
// passes, one of 128 does not.
constexpr size_t kMaxVerb = 127, kMaxArguments = 383;

// Start values of controls that UpdateSessionDialog leaves alone, so the user's choices last until
// the dialog is closed.
void Fill(Dialog& dialog) {
    dialog.showInteger(IDC_REPLAY_SPEED, 1);
    dialog.showCheck(IDC_VIDEO_IN, true);
    dialog.showCheck(IDC_VIDEO_OUT, true);
}

// The record button looks the same either way.
void UpdateSessionDialog(Dialog& dialog) {
    // The open file is itself the sign that a recording runs; Record decides by it too.
    dialog.showText(IDC_RECORD_STATE, dialog.inst->session.recordFile ? "recording" : "not recording");
}

// Stop, Play and Pause do nothing in any other state.
bool IsArmed(const Dialog& dialog) {
    return dialog.inst->session.replayState == ReplayState::Armed;
}

// The state is Idle before the abort begins, so code that the abort runs no longer finds the
// session armed.
void Stop(Dialog& dialog, const Input&) {
    if (!IsArmed(dialog)) return;
    dialog.inst->session.replayState = ReplayState::Idle;
    AbortReplay(dialog.inst);
}

void Load(Dialog& dialog, const Input& input) {
    RecordedSession& session = dialog.inst->session;
    // Ends an armed replay before its file is replaced, and does nothing if there is none. Stop
    // ignores its input, so Load's own can be handed on.
    Stop(dialog, input);
    // Whole numbers from 1 up: an empty edit gives 1, and so does 0.
    session.replaySpeed = static_cast<float>(std::max(dialog.unsignedInteger(IDC_REPLAY_SPEED).value_or(1), 1));
    OpenReplayFile(dialog.inst, dialog.text(IDC_REPLAY_FILE));
    // Comes after the opening, so that the new file is the one armed. With the box checked, the
    // state stays as OpenReplayFile left it.
    if (!dialog.checked(IDC_VIDEO_IN)) session.replayState = ReplayState::Armed;
}

void Play(Dialog& dialog, const Input&) {
    if (!IsArmed(dialog)) return;
    RecordedSession& session = dialog.inst->session;
    // A wait of 0 asks without blocking. An unset event means paused, so Play lets the replay go
    // on and returns, without starting it a second time.
    if (!session.notPausedEvent.wait(0)) return session.notPausedEvent.set();
    StartReplay(dialog.inst);
}

// Clears the event that Play tests and sets again. Pausing twice is the same as pausing once.
void Pause(Dialog& dialog, const Input&) {
    if (IsArmed(dialog)) dialog.inst->session.notPausedEvent.reset();
}

// One button for both directions. The file name is read only when a recording starts, so editing
// it during one has no effect on that one.
void Record(Dialog& dialog, const Input&) {
    if (dialog.inst->session.recordFile) return CloseRecordFile(dialog.inst);
    OpenRecordFile(dialog.inst, dialog.text(IDC_RECORD_FILE));
}

// The edit and the use are template arguments, so that each instance has the plain signature the
// action table needs.
template <int edit, FileUse use>
void Browse(Dialog& dialog, const Input&) {
    const char* title = use == FileUse::Open ? "Load Session" : "Save Session";
    const FileQuestion question{title, "Korvala Session (*.kss)", "*.KSS", use, kMaxFileName};
    // Without an answer, the edit is emptied and does not keep its earlier name.
    dialog.setText(edit, AskForFileName(dialog.inst, question).value_or(""));
}

// A line that is too long is refused: a part of it would mean something else.
void RunTypedLine(Dialog& dialog, const Input&) {
    // The verb is a view, so the line has to stay in a variable until the command has run.
    const std::string line = dialog.text(IDC_COMMAND_LINE);
    TextReader in(line);
    const std::string_view verb = in.word();
    if (verb.size() <= kMaxVerb && in.rest().size() <= kMaxArguments) RunOnCurrentInstance(verb, in.rest());
}

constexpr Action kActions[] = {
    {IDC_REPLAY_LOAD, Trigger::Click, Load},
    {IDC_REPLAY_PLAY, Trigger::Click, Play},
    {IDC_REPLAY_PAUSE, Trigger::Click, Pause},
    {IDC_REPLAY_STOP, Trigger::Click, Stop},
    {IDC_RECORD, Trigger::Click, Record},
    {IDC_REPLAY_BROWSE, Trigger::Click, Browse<IDC_REPLAY_FILE, FileUse::Open>},
    {IDC_RECORD_BROWSE, Trigger::Click, Browse<IDC_RECORD_FILE, FileUse::SaveAskingToOverwrite>},
    {IDC_RUN_LINE, Trigger::Click, RunTypedLine},
};

}  // namespace

const DialogKind kSessionControl{.command = Command::SessionControl,
                                 .templateId = IDD_SESSION_CONTROL,
                                 .slot = &PluginInstance::sessionDialog,
                                 .buttons = kButtons,
                                 .fill = Fill,
                                 .update = UpdateSessionDialog,
                                 .act = PerformFrom<kActions>};

}  // namespace korvala
