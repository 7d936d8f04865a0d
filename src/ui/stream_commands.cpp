/*
 * Carries out play, pause and stop for a streamed scene, and passes the receive thread's
 * notifications on to their handlers. The session state decides whether a user's command acts here
 * and is recorded, or only goes out to the peers.
 */
#include "ui/stream_commands.h"

#include "command/interpreter.h"
#include "command/recording.h"
#include "remote/senders.h"
#include "remote/shared_actions.h"
#include "stream/notifications.h"
#include "ui/dialogs/dialogs.h"

namespace korvala {
namespace {

bool IsPlaying(const PluginInstance* inst) {
    return inst->streamClient.sessionState == SessionState::Playing;
}

void PlayFrom(PluginInstance* inst, float seconds) {
    inst->streamClient.startTime = seconds;
    // Recorded ahead of the play line, which names no time, so that a replay has the start set
    // before it plays.
    RecordSetting(inst, "stream $from", Truncate(seconds));
    const RecordedAction recorded(inst, "play", "stream");
    SharePlayStream(inst);
}

}  // namespace

void PlayStreamCommand(const CommandCall& call) {
    if (IsPlaying(call.inst)) return PlayStreamRemote(call.inst);  // a peer may not be playing yet
    // The position of the streaming control wins. Without one, the last start time is used again.
    PlayFrom(call.inst, StreamingControlPosition(call.inst).value_or(call.inst->streamClient.startTime));
}

// With nothing to pause or stop here there is nothing to record, but the peers are told all the same.

void PauseStreamCommand(const CommandCall& call) {
    if (!IsPlaying(call.inst)) return SharePauseStream(call.inst);
    RunCommandLine(call.inst, "pause", "stream");
}

void StopStreamCommand(const CommandCall& call) {
    // Tests for Idle where pausing tests for Playing, so a session that is neither is still
    // stopped here.
    if (call.inst->streamClient.sessionState == SessionState::Idle) return ShareStopStream(call.inst);
    RunCommandLine(call.inst, "stop", "stream");
}

void ToggleStreamCommand(const CommandCall& call) {
    const StreamClientState& client = call.inst->streamClient;
    if (IsPlaying(call.inst)) return StopStreamCommand(call);
    // Starts at the time of the scene that maxRateScene indexes, not at the streaming control's
    // position.
    PlayFrom(call.inst, client.scenes[client.maxRateScene].sceneTime);
}

void FrameCountChangedCommand(const CommandCall& call) {
    OnFrameCountChanged(call.inst, call.parameter);
}

void FrameCompleteCommand(const CommandCall& call) {
    OnFrameComplete(call.inst, call.parameter);
}

void StreamEndedCommand(const CommandCall& call) {
    OnStreamEnded(call.inst, call.parameter);
}

}  // namespace korvala
