#include "stream/notifications.h"

#include <utility>

#include "instance/numbers.h"
#include "instance/text.h"
#include "instance/window_services.h"
#include "platform/browser.h"
#include "platform/clock.h"
#include "render/frame.h"
#include "stream/description.h"
#include "stream/failures.h"
#include "stream/receive_thread.h"
#include "stream/session.h"

namespace korvala {
namespace {

constexpr double kSecondsPerTick = 0.001;

template <typename Value>
Value TakeNews(PluginInstance* inst, StreamScene* scene, Value SceneNews::*part) {
    const LockGuard locked = LockInstance(inst);
    return scene ? std::exchange(scene->news.*part, Value()) : Value();
}

int FrameAtTime(const StreamScene& scene, float seconds) {
    return Truncate(double{seconds} * scene.framesPerSec + 0.5);
}

// A frame that carries no number is placed by the clock if the server keeps the rate, and by counting if not. Returns
// the number of the newest frame.
int AdvancePosition(const StreamClientState& client, StreamScene& scene, int64_t frames) {
    const uint32_t now = TickCount();
    if (!std::exchange(scene.firstFrameSeen, true)) {
        scene.firstFrameTick = now;
        scene.currentFrame = FrameAtTime(scene, client.startTime);
    }
    if (scene.serverFrame < 0 && client.forceSpeed) {
        scene.sceneTime = ToFloat(client.startTime + (now - scene.firstFrameTick) * kSecondsPerTick);
        return scene.currentFrame = FrameAtTime(scene, scene.sceneTime);
    }
    const bool counted = scene.serverFrame < 0;
    scene.currentFrame = counted ? Truncate(static_cast<double>(scene.currentFrame + frames)) : scene.serverFrame;
    scene.sceneTime = TimeOfFrame(scene, scene.currentFrame);
    // Counting leaves the position behind the frame.
    return counted ? scene.currentFrame - 1 : scene.currentFrame;
}

// The number of the newest frame, if one has arrived. A scene that is not drawn keeps its time all the same.
std::optional<int> TakeFrames(PluginInstance* inst, StreamScene* scene) {
    const LockGuard locked = LockInstance(inst);
    const int64_t frames = TakeNews(inst, scene, &SceneNews::frames);
    if (frames == 0) return std::nullopt;
    RecordMeasurement(inst, Measure::NewFrame, scene->serverFrame);
    return AdvancePosition(inst->streamClient, *scene, frames);
}

std::string MakeFrameFileName(const StreamClientState& client, int frame) {
    return client.framePrefix + Format("%0*d", client.frameDigits, frame) + client.frameSuffix;
}

// The frame is drawn and written now, while the receive thread holds the next one back. The status line names only a
// file that was written; one that was not has been told of in a box.
void SaveShownFrame(PluginInstance* inst, int frame) {
    const std::string name = MakeFrameFileName(inst->streamClient, frame);
    if (SavePaintedFrameAs(inst, name)) NPN_Status(inst->npp, Format("Frame Nr. %d: %s", frame, name.c_str()));
}

}  // namespace

bool OnFrameCountChanged(PluginInstance* inst, int scene) {
    StreamScene* changed = FindStreamScene(inst, scene);
    const std::optional<int> frameCount = TakeNews(inst, changed, &SceneNews::frameCount);
    if (!frameCount) return false;
    changed->frameCount = *frameCount;
    ComputeStreamMaxima(inst);
    return true;
}

bool OnFrameComplete(PluginInstance* inst, int scene) {
    StreamScene* completed = FindStreamScene(inst, scene);
    const std::optional<int> frame = TakeFrames(inst, completed);
    // A frame of a scene that is not drawn keeps the scene's time, but is neither shown nor saved.
    const bool shown = frame && completed->rendered;
    if (shown && inst->streamClient.saveFrames) SaveShownFrame(inst, *frame);
    if (completed && !IsDestroyed(inst)) ReleaseFrame(inst, *completed);
    if (!frame || IsDestroyed(inst)) return false;
    // A page opens with its first frame standing still.
    if (std::exchange(inst->pauseAtNextFrame, false)) PostCommand(inst, Command::PauseStream);
    if (!shown) return false;
    RequestRedraw(inst);
    return true;
}

bool OnStreamEnded(PluginInstance* inst, int scene) {
    StreamScene* ended = FindStreamScene(inst, scene);
    const uint32_t frameTooLarge = TakeNews(inst, ended, &SceneNews::frameTooLarge);
    if (!TakeNews(inst, ended, &SceneNews::ended) || !ended->connected) return false;
    if (frameTooLarge > 0) {
        NoteFailure(inst, Format("QSF Stream number %d:\nA frame needs more than the %u MB that it can have. The "
                                 "stream has ended.",
                                 scene, frameTooLarge >> 20));
    }
    EndScene(inst, *ended);
    ShowFailures(inst);
    return true;
}

}  // namespace korvala
