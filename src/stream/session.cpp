/*
 * Moves the session between Idle, Playing and Paused for all scenes together. From Idle,
 * PlayStream goes through SetUpSession and then kv_play; from Paused it needs kv_play alone.
 * Whatever ends the session passes through CloseSession, which puts the state back to Idle. The
 * functions that show failures do so as their last step and do not touch the instance afterwards.
 */
#include "stream/session.h"

#include "instance/numbers.h"
#include "stream/failures.h"
#include "stream/frames.h"
#include "stream/receive_thread.h"
#include "stream/requests.h"

namespace korvala {
namespace {

constexpr float kOpenEnd = -1;

bool AllStreamsStopped(PluginInstance* inst) {
    return std::ranges::none_of(StreamScenes(inst), &StreamScene::connected);
}

void CloseSession(PluginInstance* inst) {
    StopReceiveThread(inst);
    ShrinkFrameBuffers(inst);
    inst->streamClient.sessionState = SessionState::Idle;
}

// A server that does not take the options, or has none to tell, may still play.
bool SetUpSession(PluginInstance* inst) {
    // kv_setup can succeed without opening anything, when no scene has frames left; there is
    // nothing to play then.
    if (!kv_setup(inst) || AllStreamsStopped(inst)) return false;
    kv_setparameter(inst);
    kv_getparameter(inst);
    return StartReceiveThread(inst);
}

}  // namespace

void PlayStream(PluginInstance* inst) {
    StreamClientState& client = inst->streamClient;
    for (StreamScene& scene : StreamScenes(inst)) {
        // At 29.97 frames per second a start time of 2.5 gives 74.925, so frame 74.
        scene.currentFrame = Truncate(double{client.startTime} * scene.framesPerSec);
        scene.sceneTime = client.startTime;
    }
    if (client.endTime == 0) client.endTime = kOpenEnd;
    if (client.sessionState == SessionState::Playing) return;

    if ((client.sessionState == SessionState::Paused || SetUpSession(inst)) && kv_play(inst)) {
        client.sessionState = SessionState::Playing;
    } else {
        // A resume that fails ends the session too, so the next PlayStream sets up a new one.
        CloseSession(inst);
    }
    ShowFailures(inst);
}

void PauseStream(PluginInstance* inst) {
    if (inst->streamClient.sessionState != SessionState::Playing) return;
    if (kv_pause(inst)) {
        inst->streamClient.sessionState = SessionState::Paused;
        kv_getparameter(inst);
    }
    ShowFailures(inst);
}

void StopStream(PluginInstance* inst) {
    if (inst->streamClient.sessionState != SessionState::Idle) {
        kv_teardown(inst);
        CloseSession(inst);
    }
    ShowFailures(inst);
}

void SendStreamOptions(PluginInstance* inst) {
    kv_setparameter(inst);
    ShowFailures(inst);
}

void SetComplexity(PluginInstance* inst, Flag reduce) {
    inst->streamClient.reduceComplexity = reduce;
    SendStreamOptions(inst);
}

void EndStreaming(PluginInstance* inst) {
    if (!IsStreamed(inst)) return;
    StreamClientState& client = inst->streamClient;
    // Failures noted during the teardown are cut off again below: with two waiting and three
    // added, the first two remain.
    const size_t failuresDue = client.failures.size();
    if (client.sessionState != SessionState::Idle) {
        TearDownAtOnce(inst);
        CloseSession(inst);
    }
    client.failures.resize(failuresDue);

    for (int index = 0; index < inst->streamCount; ++index) {
        ReleaseBuffer(inst, inst->streams[index]);
        ReleaseBuffer(inst, client.scenes[index].backStream);
    }
    inst->streamCount = 0;
}

void EndScene(PluginInstance* inst, StreamScene& scene) {
    CloseScene(inst, scene);
    if (AllStreamsStopped(inst)) CloseSession(inst);
}

}  // namespace korvala
