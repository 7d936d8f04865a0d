// The state of a streamed scene: what its description said, the connections to its servers, and where playing stands.
// The code is in stream/.
#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "instance/stream_buffer.h"
#include "platform/socket.h"
#include "platform/thread.h"

namespace korvala {

struct StreamTransport;

// The slot behind the scenes takes a description's audio block, and is never connected.
inline constexpr int kMaxStreamScenes = 9, kAudioSlot = kMaxStreamScenes;
inline constexpr int kMaxGuiParameters = 10;
inline constexpr uint16_t kDefaultControlPort = 1876, kDefaultDataPort = 1877;

enum Connection { kControlConnection, kDataConnection };

enum class SessionState { Idle, Paused, Playing };  // a session that has only been set up is paused

enum GuiType { kGuiInt = 1, kGuiFloat, kGuiDouble };

// A value of the server's simulation that the user may steer.
struct GuiParameter {
    std::string name;
    int type = 0;                                // a GuiType, or any other number
    double minimum = 0, maximum = 0, value = 0;  // each is a number of that type: see ToGuiType
    bool logScale = false;                       // of its slider
};

// What the receive thread has to tell about a scene. It adds up until the window thread looks, so however fast a
// server sends, nothing queues.
struct SceneNews {
    std::optional<int> frameCount;
    int64_t frames = 0;
    bool ended = false;
    uint32_t frameTooLarge = 0;  // the bytes that a frame did not fit into, when that ended the scene
};

struct StreamScene {
    // From the description.
    std::string serverName, path;
    std::array<Endpoint, 2> addresses;  // by Connection
    int maxBytes = 0;                   // the largest frame to expect
    int frameCount = 1;
    float framesPerSec = 10;

    // The dialogue with the server.
    std::array<Socket, 2> sockets;  // by Connection
    bool connected = false;
    std::string replyCarry;       // received, and not yet part of a line
    bool replyAbandoned = false;  // the rest of the last reply may still come
    int staleReplyEnds = 0;       // of its empty lines, those that have not come yet
    bool staleStatusDue = false;  // nor has its status line, which tells how many there are
    std::string sessionId;
    int cseqSent = 0;
    float throughput = 0;  // Mbit/s, as the server reports it

    // Where playing stands.
    int rendered = 1;
    int currentFrame = 0;
    float sceneTime = 0;          // seconds
    bool firstFrameSeen = false;  // since the latest PLAY
    uint32_t firstFrameTick = 0;

    // The receive thread's own while it expects data. The front buffer is the instance's `streams` entry.
    StreamBuffer backStream;
    bool dataExpected = false;

    // Under the instance lock.
    int serverFrame = -1;  // the number that the latest frame carried; negative for none
    SceneNews news;
    bool frameHeld = false;  // the front frame is to be saved, and the next may not take its place yet
};

struct StreamClientState {
    std::array<StreamScene, kAudioSlot + 1> scenes;  // the instance's streamCount says how many are in use
    const StreamTransport* transport = nullptr;      // null while there are none
    SessionState sessionState = SessionState::Idle;

    // Seconds. A negative end leaves the range open.
    float startTime = 0, endTime = 0;
    float duration = 0, durationMin10 = 0;
    int maxRateScene = 0;  // the first one with the highest frame rate

    // Options that the servers are told.
    int forceSpeed = 1, reduceComplexity = 1, autorepeat = 0, trackEnd = 0;
    int metaIndex = -1, metaCompare = 0;  // a filter on the particles; a negative index for none
    float metaValue = 0;

    std::array<GuiParameter, kMaxGuiParameters> gui;
    int guiCount = 0;

    // Saving every frame that is shown. The receive thread looks at the flag.
    std::atomic<bool> saveFrames = false;
    std::string framePrefix, frameSuffix;
    int frameDigits = 0;

    // Message boxes that are due; the first may be on the screen.
    std::vector<std::string> failures;
    bool showingFailures = false;

    Thread receiveThread;
    SocketWaker receiveWaker;  // makes the thread look again at the scenes, or end
    std::atomic<bool> stopReceiving = false;
    std::atomic<bool> newsPosted = false;  // the window thread has been asked to look
};

}  // namespace korvala
