#include "ui/stream_commands.h"

#include "stream/notifications.h"
#include "stream/session.h"

namespace korvala {
namespace {

bool IsPlaying(const PluginInstance* inst) {
    return inst->streamClient.sessionState == SessionState::Playing;
}

void PlayFrom(PluginInstance* inst, float seconds) {
    inst->streamClient.startTime = seconds;
    PlayStream(inst);
}

}  // namespace

void PlayStreamCommand(const CommandCall& call) {
    if (!IsPlaying(call.inst)) PlayFrom(call.inst, call.inst->streamClient.startTime);
}

void PauseStreamCommand(const CommandCall& call) {
    PauseStream(call.inst);
}

void StopStreamCommand(const CommandCall& call) {
    StopStream(call.inst);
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
