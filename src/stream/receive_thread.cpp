#include "stream/receive_thread.h"

#include "instance/handover.h"
#include "instance/settings.h"
#include "instance/window_services.h"
#include "stream/failures.h"
#include "stream/frames.h"
#include "stream/transport.h"

namespace korvala {
namespace {

// The values of the DataInput event.
enum DataInput { kThreadStarted, kFrameBegun, kThreadEnded };

// Waiting costs more than reading, and after a large read there usually is more. So a scene may read on, until it is
// the turn of the others and of a request to stop.
constexpr int kBulkRead = 32 << 10, kReadsPerTurn = 16;

struct Receiver {
    PluginInstance* inst;
    size_t readLimit;
    bool frameBegun = false;  // in any scene, since the last whole frame
};

SceneNews PeekNews(PluginInstance* inst, int scene) {
    const LockGuard locked = LockInstance(inst);
    return inst->streamClient.scenes[scene].news;
}

// On the window thread. The commands take the news from the scene, so one that comes late finds none and does nothing.
void DeliverNews(PluginInstance* inst) {
    inst->streamClient.newsPosted = false;
    for (int index = 0; index < inst->streamCount; ++index) {
        const SceneNews news = PeekNews(inst, index);
        if (news.frameCount) SendCommand(inst, Command::FrameCountChanged, index);
        if (news.frames > 0) SendCommand(inst, Command::FrameComplete, index);
        if (news.ended) SendCommand(inst, Command::StreamEnded, index);
    }
}

void PostNews(PluginInstance* inst) {
    if (!inst->streamClient.newsPosted.exchange(true)) PostToWindowThread(inst, [inst] { DeliverNews(inst); });
}

// From here on the scene's connections and back buffer are the window thread's again.
void EndReception(PluginInstance* inst, StreamScene& scene) {
    const LockGuard locked = LockInstance(inst);
    scene.dataExpected = false;
    scene.news.ended = true;
    PostNews(inst);
}

void EnterFrames(Receiver& receiver, int index) {
    const FrameCheck check = CheckFrameEnd(receiver.inst, index);
    if (check == FrameCheck::NewFrame) receiver.frameBegun = false;
    if (check != FrameCheck::Nothing) PostNews(receiver.inst);
}

// The result is that of Receive.
int ReceiveOnce(Receiver& receiver, int index) {
    PluginInstance* inst = receiver.inst;
    StreamScene& scene = inst->streamClient.scenes[index];
    const std::span<std::byte> room = RoomForFrame(inst, index);
    if (room.empty()) return kSocketFailed;
    const int count = inst->streamClient.transport->read(scene, kDataConnection,
                                                         room.first(std::min(room.size(), receiver.readLimit)));
    if (count <= 0) return count;

    if (!std::exchange(receiver.frameBegun, true)) RecordMeasurement(inst, Measure::DataInput, kFrameBegun);
    scene.backStream.length += count;
    EnterFrames(receiver, index);
    return count;
}

// False when the scene's data has ended. A scene whose frame is held reads no more, so that a server that sends faster
// than frames are saved is slowed down rather than outrun.
bool ReceiveScene(Receiver& receiver, int index) {
    const StreamScene& scene = receiver.inst->streamClient.scenes[index];
    int count = ReceiveOnce(receiver, index);
    for (int reads = 1; reads < kReadsPerTurn && count >= kBulkRead && !IsFrameHeld(receiver.inst, scene); ++reads) {
        count = ReceiveOnce(receiver, index);
    }
    return count > 0 || count == kSocketNotReady;
}

// The frames that waited in the back buffer behind a held one are entered first.
bool IsWaitingForData(Receiver& receiver, int index) {
    const StreamScene& scene = receiver.inst->streamClient.scenes[index];
    if (!scene.dataExpected || IsFrameHeld(receiver.inst, scene)) return false;
    EnterFrames(receiver, index);
    return !IsFrameHeld(receiver.inst, scene);
}

void ReceiveThread(Receiver receiver) {
    PluginInstance* inst = receiver.inst;
    const std::span<StreamScene> scenes = StreamScenes(inst);
    RecordMeasurement(inst, Measure::DataInput, kThreadStarted);
    while (std::ranges::any_of(scenes, &StreamScene::dataExpected)) {
        std::array<SocketWait, kMaxStreamScenes> waits;
        for (int i = 0; i < std::ssize(scenes); ++i) {
            if (IsWaitingForData(receiver, i)) waits[i].socket = &scenes[i].sockets[kDataConnection];
        }
        const WaitResult result = WaitForSockets(waits, kWaitForever, &inst->streamClient.receiveWaker);
        if (inst->streamClient.stopReceiving) break;
        for (int i = 0; i < std::ssize(scenes); ++i) {
            const bool ended = waits[i].readable ? !ReceiveScene(receiver, i) : result == WaitResult::Failed;
            if (ended && scenes[i].dataExpected) EndReception(inst, scenes[i]);
        }
    }
    RecordMeasurement(inst, Measure::DataInput, kThreadEnded);
}

}  // namespace

bool StartReceiveThread(PluginInstance* inst) {
    StreamClientState& client = inst->streamClient;
    for (StreamScene& scene : StreamScenes(inst)) {
        scene.dataExpected = scene.connected;
        scene.news = {};
        scene.frameHeld = false;
    }
    client.stopReceiving = false;
    const Receiver receiver{inst,
                            settings.socketBufferSize > 0 ? static_cast<size_t>(settings.socketBufferSize) : SIZE_MAX};
    const bool started = client.receiveWaker.open() &&
                         StartThread(
                             client.receiveThread, [=] { ReceiveThread(receiver); }, ThreadPriority::Lowest);
    if (!started) NoteFailure(inst, "_beginthread");
    return started;
}

void StopReceiveThread(PluginInstance* inst) {
    StreamClientState& client = inst->streamClient;
    client.stopReceiving = true;
    client.receiveWaker.wake();
    JoinThread(client.receiveThread);
    client.receiveWaker.close();
    for (StreamScene& scene : StreamScenes(inst)) CloseScene(inst, scene);
}

void ReleaseFrame(PluginInstance* inst, StreamScene& scene) {
    {
        const LockGuard locked = LockInstance(inst);
        if (!std::exchange(scene.frameHeld, false)) return;
    }
    inst->streamClient.receiveWaker.wake();
}

void CloseScene(PluginInstance* inst, StreamScene& scene) {
    inst->streamClient.transport->close(scene, kDataConnection);
    inst->streamClient.transport->close(scene, kControlConnection);
    scene.connected = scene.replyAbandoned = scene.staleStatusDue = false;
    scene.staleReplyEnds = 0;
    scene.replyCarry.clear();
    scene.backStream.length = scene.backStream.resume = 0;
}

}  // namespace korvala
