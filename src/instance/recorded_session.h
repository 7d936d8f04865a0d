// What an instance needs to record a session and to replay one. The two are independent of each other.
#pragma once

#include <atomic>

#include "instance/file.h"
#include "platform/thread.h"

namespace korvala {

enum class ReplayState { Idle, Armed };  // Armed lasts while the replay runs or is paused

// For each player, whether a session holds its steps. One that was recorded holds every step that a player made.
struct PlayerSteps {
    bool cameras = false, sequence = false;
};

struct RecordedSession {
    File recordFile;

    File replayFile;  // the replay thread's while there is one
    ReplayState replayState = ReplayState::Idle;
    std::atomic<float> replaySpeed = 1;  // divides the recorded gaps
    Thread replayThread;
    Event replayStopEvent;
    std::atomic<bool> replayEnded = false;  // the thread has nothing more to do and waits to be joined
    // One event for all instances, and for other programs: pausing holds every replay.
    Event notPausedEvent{"ZOVA_EVENT_NOT_PAUSED_REPLAY", Event::Kind::Gate};

    // Of the replay that acts on this instance. Those players take no steps of their own, or they would run double.
    PlayerSteps replayedSteps;
};

}  // namespace korvala
