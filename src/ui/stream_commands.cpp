#include "ui/stream_commands.h"

#include "remote/senders.h"
#include "remote/shared_actions.h"
#include "stream/notifications.h"

namespace korvala {
namespace {

bool IsPlaying(const PluginInstance* inst) {
    return inst->streamClient.sessionState == SessionState::Playing;
}

void PlayFrom(PluginInstance* inst, float seconds) {
    inst->streamClient.startTime = seconds;
    SharePlayStream(inst);
}

}  // namespace

void PlayStreamCommand(const CommandCall& call) {
    if (IsPlaying(call.inst)) return PlayStreamRemote(call.inst);  // a peer may not be playing yet
    PlayFrom(call.inst, call.inst->streamClient.startTime);
}

void PauseStreamCommand(const CommandCall& call) {
    SharePauseStream(call.inst);
}

void StopStreamCommand(const CommandCall& call) {
    ShareStopStream(call.inst);
}

void ToggleStreamCommand(const CommandCall& call) {
    const StreamClientState& client = call.inst->streamClient;
    if (IsPlaying(call.inst)) return StopStreamCommand(call);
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
