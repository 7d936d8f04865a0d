/*
 * Plays a session file back from a thread of its own. The thread reads the file through once for
 * player steps, then takes a command at a time, waits out its gap, any pause and a sequence frame
 * still being fetched, and hands it to the window thread to run. A replay that reaches its end
 * posts StopReplay to the window thread, which joins the thread, releases the players and closes
 * the file.
 */
#include "command/replay.h"

#include <span>
#include <utility>

#include "command/current_instance.h"
#include "command/interpreter.h"
#include "command/session_file.h"
#include "instance/handover.h"
#include "instance/settings.h"
#include "instance/text.h"
#include "render/frame.h"
#include "render/sequence.h"

namespace korvala {
namespace {

// With this event another program stops one running replay.
constexpr char kOutsideStopEvent[] = "ZOVA_EVENT_REPLAY_STOP";
constexpr uint32_t kFramePollMilliseconds = 5, kFramePolls = 1000;

// The object is read before the step and the rest is ignored, so "camera next_sub 1" matches
// "camera" and "next_sub".
bool IsStep(const SessionCommand& line, std::string_view object, std::string_view step) {
    TextReader in(line.arguments);
    return line.command == "enumerate" && in.word() == object && in.word() == step;
}

PlayerSteps FindPlayerSteps(std::FILE* file, const Event& stop) {
    PlayerSteps steps;
    for (std::optional<SessionCommand> line; !stop.wait(0) && (line = ReadSessionCommand(file));) {
        steps.cameras |= IsStep(*line, "camera", "next_sub");
        steps.sequence |= IsStep(*line, "sequence", "next");
    }
    // Replay::run reads the same handle again, from the first line.
    std::rewind(file);
    return steps;
}

// Players that the replay has left running go on by themselves.
void ReleasePlayers() {
    for (PluginInstance* inst : std::span(settings.instances).first(settings.instanceCount)) {
        const PlayerSteps held = std::exchange(inst->session.replayedSteps, {});
        if (held.sequence && inst->playSequence) inst->sequenceFrameCommitted = true;
        if (held.cameras || held.sequence) RequestRedraw(inst);
    }
}

bool SequenceFrameIsOnItsWay() {
    const PluginInstance* inst = CurrentInstance();
    return inst && IsFetchingFrame(inst);
}

// The replay thread.
class Replay {
public:
    explicit Replay(PluginInstance* inst) : inst_(inst), session_(inst->session) {}

    void run() {
        std::FILE* file = session_.replayFile.get();
        const PlayerSteps steps = FindPlayerSteps(file, session_.replayStopEvent);
        std::optional<int32_t> previousStamp;
        for (std::optional<SessionCommand> line; !sleep(0) && (line = ReadSessionCommand(file));) {
            // The first command is measured against its own stamp and so has no gap. A stop cuts
            // the wait short without leaving the loop; the sleep(0) above does that before the
            // next line is read.
            sleep(ReplayDelay(previousStamp.value_or(line->stamp), line->stamp, session_.replaySpeed));
            previousStamp = line->stamp;
            waitWhilePaused();
            if (TextReader(line->arguments).word() == "sequence") waitForSequenceFrame();
            handOver(*line, steps);
        }
    }

private:
    // True, and at once, when a stop has been asked for.
    bool sleep(uint32_t milliseconds) {
        // Once set, the flag ends every later wait at once, whatever state the events are in by
        // then.
        stopped_ = stopped_ || WaitForAny({&session_.replayStopEvent, &outsideStop_}, milliseconds);
        return stopped_;
    }

    void waitWhilePaused() {
        const Event* notPaused = &session_.notPausedEvent;
        stopped_ =
            stopped_ || WaitForAny({&session_.replayStopEvent, &outsideStop_, notPaused}, kWaitForever) != notPaused;
    }

    // A sequence drops a step that comes while it is still fetching, and frames may be slower than when recorded.
    void waitForSequenceFrame() {
        // 1000 polls of 5 ms, about five seconds; then the command goes ahead even if the frame is
        // still being fetched. No answer from the window thread counts as no frame.
        for (uint32_t poll = 0; poll < kFramePolls; ++poll) {
            if (!AskWindowThread(inst_, SequenceFrameIsOnItsWay, &session_.replayStopEvent).value_or(false)) return;
            if (sleep(kFramePollMilliseconds)) return;
        }
    }

    void handOver(const SessionCommand& line, PlayerSteps steps) {
        // The task holds its own copy of the line and looks the target up only when it runs, since
        // an earlier command may have changed the current instance.
        const Task task = [inst = inst_, line, steps] {
            PluginInstance* target = CurrentInstance();
            // Without the test on the thread, a task that runs after StopReplay could mark an
            // instance that ReleasePlayers has already been through.
            if (target && inst->session.replayThread.handle) target->session.replayedSteps = steps;
            RunCommandLine(target, line.command, line.arguments);
        };
        RunOnWindowThread(inst_, task, &session_.replayStopEvent);
    }

    PluginInstance* const inst_;
    RecordedSession& session_;
    const Event outsideStop_{kOutsideStopEvent, Event::Kind::Request};
    bool stopped_ = false;
};

void ReplayThread(PluginInstance* inst) {
    Replay(inst).run();
    // A thread cannot join itself, so it only sets this flag and leaves the stop to the window
    // thread.
    inst->session.replayEnded = true;
    // By the time this runs, the user may have stopped this replay and started another.
    PostToWindowThread(inst, [inst] {
        if (inst->session.replayEnded) StopReplay(inst);
    });
}

}  // namespace

bool OpenReplayFile(PluginInstance* inst, const std::string& name) {
    StopReplay(inst);
    if (name.empty()) return true;
    inst->session.replayFile = OpenFile(name, "r");
    return inst->session.replayFile != nullptr;
}

bool StartReplay(PluginInstance* inst) {
    RecordedSession& session = inst->session;
    if (session.replayThread.handle || !session.replayFile) return false;
    // StopReplay leaves the event set, and a new thread would end on it before its first command.
    session.replayStopEvent.reset();
    return StartThread(session.replayThread, [inst] { ReplayThread(inst); });
}

void StopReplay(PluginInstance* inst) {
    RecordedSession& session = inst->session;
    if (session.replayThread.handle) {
        session.replayStopEvent.set();
        JoinThread(session.replayThread);
        session.replayEnded = false;
        session.replayState = ReplayState::Idle;
        ReleasePlayers();
    }
    // Only after the join, because the thread reads through this handle.
    session.replayFile.reset();
}

void AbortReplay(PluginInstance* inst) {
    // In this order, or the thread could slip through the open gate and on to a further command.
    StopReplay(inst);
    inst->session.notPausedEvent.set();
}

}  // namespace korvala
