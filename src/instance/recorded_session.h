// What an instance needs to record a session and to replay one. The two are independent of each other.
#pragma once

#include <atomic>

#include "instance/file.h"
#include "platform/thread.h"

namespace korvala {

enum class ReplayState { Idle, Armed };  // Armed lasts while the replay runs or is paused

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

    // A session holds every step that a player made. While it is replayed, that player makes none of its own.
    bool replayStepsCameras = false, replayStepsSequence = false;
};

}  // namespace korvala
