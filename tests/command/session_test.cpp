/*
 * Records sessions through the Session Control dialog and replays them, mostly by comparing
 * pictures: what was done to one instance must leave a fresh one looking the same. Other tests
 * replay files written by hand to check timing, pausing and stopping with several instances. A
 * replay runs while the test waits, and its commands go to the current instance, which need not be
 * the one whose dialog started it.
 */
#include <regex>

#include "command/command_test.h"
#include "instance/commands.h"
#include "support/input.h"

namespace korvala::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The controls of Session Control.
enum Button { kRecord = 1037, kLoad = 1139, kStop = 1140, kPlay = 1141, kPause = 1144, kVideoIn = 1145 };
enum Edit { kReplayName = 1137, kRecordName = 1138, kSpeed = 1143 };

// Opens the dialog if need be, and keeps it clear of the pictures.
HWND SessionControl(Plugin& plugin) {
    plugin.command(Command::SessionControl);
    // The command leaves the dialog active on this thread, so it can be fetched without knowing
    // its handle; the title check catches any other window.
    const HWND dialog = GetActiveWindow();
    EXPECT_EQ(WindowText(dialog), "Session Control");
    SetWindowPos(dialog, nullptr, 500, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return dialog;
}

void Press(Plugin& plugin, Button button) {
    // Sent, not posted, so the click has been handled when this returns. The dialog is fetched
    // anew each time, because each press must reach the given instance's own.
    SendDlgItemMessageA(SessionControl(plugin), button, BM_CLICK, 0, 0);
}

void StartRecording(Plugin& plugin) {
    // The name has to be in its field before the button is pressed. Pressing the same button again
    // ends the recording.
    SetDlgItemTextA(SessionControl(plugin), kRecordName, "recorded.kss");
    Press(plugin, kRecord);
}

void StartReplaying(Plugin& plugin, const char* file, int speed = 1) {
    const HWND dialog = SessionControl(plugin);
    SetDlgItemTextA(dialog, kReplayName, file);
    SetDlgItemInt(dialog, kSpeed, speed, FALSE);
    // A click flips the box, so it is made only when the box is checked.
    if (IsDlgButtonChecked(dialog, kVideoIn)) Press(plugin, kVideoIn);
    // The file is loaded first, and only then can it be played.
    Press(plugin, kLoad);
    Press(plugin, kPlay);
}

[[nodiscard]] bool ReplayEnds(Plugin& plugin) {
    return WaitUntil([&] { return plugin.state().session.replayState == ReplayState::Idle; });
}

[[nodiscard]] bool Selects(Plugin& plugin, int object) {
    return WaitUntil([&] { return plugin.state().currentObject == object; });
}

// A frame of a sequence is shown a moment after it has arrived.
Picture FinalPicture(Plugin& plugin) {
    plugin.settle();
    EXPECT_TRUE(WaitUntil([&] { return plugin.state().incomingStreams[1].length == 0; }));
    return plugin.picture();
}

class Sessions : public CommandTest {
protected:
    // Records what `act` does to one instance, and expects a replay to leave a fresh one with the same picture.
    void expectSameOnReplay(const std::function<Plugin&()>& open, const std::function<void(Plugin&)>& act) {
        Plugin& recorder = open();
        const Picture start = FinalPicture(recorder);
        StartRecording(recorder);
        act(recorder);
        const Picture end = FinalPicture(recorder);
        // Guards against an action without effect, which even an empty replay would match.
        EXPECT_GT(end.differences(start), 100);
        // The recorder goes before the replay starts, so that its file is finished and the new
        // instance is the one the replay acts on.
        destroy(recorder);

        Plugin& player = open();
        // At this speed the recorded pauses shrink to a thousandth.
        StartReplaying(player, "recorded.kss", 1000);
        ASSERT_TRUE(ReplayEnds(player));
        // A line holds six decimals, which may tip a sample on an edge.
        EXPECT_LE(FinalPicture(player).differences(end), 3) << ReadText("recorded.kss");
    }

    void expectSameOnReplay(const std::function<void(Plugin&)>& act) {
        expectSameOnReplay([&]() -> Plugin& { return showCubes(); }, act);
    }
};

TEST_F(Sessions, HoldEachActionAndEachLineBeforeAndAfter) {
    Plugin& plugin = showCubes();
    // Done before the recording starts, as the other Home is after it ends, so neither may appear
    // in the file.
    plugin.command(Command::Home);
    StartRecording(plugin);
    TypeKey(plugin.view(), VK_NEXT);
    // A refused command is recorded too. Its line break becomes a blank; otherwise the rest would
    // stand in the file as a command of its own and be run on replay.
    run("dance  now\n7: Pre: save x measurements log.txt");
    run("set object " + std::string(1010, '0'));  // too long for the file
    Press(plugin, kRecord);
    plugin.command(Command::Home);

    // Removes the time stamps, which differ from run to run. The "7: " stays, since it does not
    // begin a line.
    EXPECT_EQ(std::regex_replace(ReadText("recorded.kss"), std::regex("(^|\n)\\d+: "), "$1"),
              "Pre: enumerate camera next\r\n"
              "Post: enumerate camera next\r\n"
              "Pre: dance  now 7: Pre: save x measurements log.txt\r\n"
              "Post: dance  now 7: Pre: save x measurements log.txt\r\n");
}

TEST_F(Sessions, RepeatWhatMouseKeysAndMenuDid) {
    expectSameOnReplay([&](Plugin& plugin) {
        const HWND view = plugin.view();
        choose(plugin, {"Views", "Next Camera"});
        for (const char* mode : {"Rotate Object", "Rotate Focalpoint", "Translate XY", "Translate Z", "Scale Object"}) {
            choose(plugin, {"Pointer Mode", mode});
            Drag(view, {100, 100}, {120, 90});
        }
        TurnWheel(view, 2);
        for (const int key : {VK_LEFT, VK_UP, VK_PRIOR}) TypeKey(view, key);
        choose(plugin, {"Views", "Straighten"});
        // A slow machine may have made a spin of a drag. A click stops it, the focal point's only in its own mode.
        choose(plugin, {"Pointer Mode", "Rotate Focalpoint"});
        PressButton(view, {100, 100});
        ReleaseButton(view, {100, 100});
    });
}

TEST_F(Sessions, RepeatASpinThatGoesOnWhileAToolIsChosen) {
    expectSameOnReplay([](Plugin& plugin) {
        Drag(plugin.view(), {100, 100}, {110, 100});
        // A slow machine may have made a spin of it, which a click stops.
        PressButton(plugin.view(), {110, 100});
        ReleaseButton(plugin.view(), {110, 100});
        // The turn was set by the drag before object 1 was chosen and the steps come after, so the
        // replay has to keep the same order to end with the same picture.
        plugin.command(Command::FirstObject + 1);
        for (int step = 0; step < 5; ++step) plugin.command(Command::SpinObject);
    });
}

void FlyPartWay(Plugin& plugin) {
    plugin.command(Command::InterpolateCameras);
    plugin.command(Command::ReplayCameras);
    // How far the flight gets depends on the machine, so the replay must repeat the recorded
    // number of steps, not the time taken. The second ReplayCameras stops it.
    ASSERT_TRUE(WaitUntil([&] { return plugin.state().subCamera >= 12; }));
    plugin.command(Command::ReplayCameras);
}

TEST_F(Sessions, RepeatAFlightStepForStep) {
    expectSameOnReplay(FlyPartWay);
}

TEST_F(Sessions, RepeatTheChoiceOfACameraDuringAFlight) {
    expectSameOnReplay([](Plugin& plugin) {
        FlyPartWay(plugin);
        plugin.settle();
        plugin.command(Command::FirstCamera + 1);
    });
}

TEST_F(Sessions, RepeatASequenceFrameForFrame) {
    expectSameOnReplay([&]() -> Plugin& { return showSequence(50); },
                       [&](Plugin& plugin) {
                           plugin.command(Command::PlaySequence);
                           plugin.command(Command::NextFrame);  // dropped: the frame before is still on its way
                           // Which frame is reached when the command below stops the sequence is
                           // again a matter of timing, and the replay has to end on the same one.
                           ASSERT_TRUE(WaitUntil([&] { return plugin.state().streams[1].currentFrame >= 12; }));
                           plugin.command(Command::PlaySequence);
                       });
}

TEST_F(Sessions, HoldAPlayerToItsRecordedStepsAndThenLetItGoOn) {
    Plugin& plugin = showCubes();
    WriteText("a.kss",
              "0: Pre: set camera $interpolate 1\n0: Pre: play camera\n500: Pre: enumerate camera next_sub\n"
              "1000: Pre: set object 1\n");
    StartReplaying(plugin, "a.kss");
    ASSERT_TRUE(Selects(plugin, 1));
    // One step comes from play camera and one from the recorded next_sub. The player's own clock
    // must add none until the replay is over.
    EXPECT_EQ(plugin.state().subCamera, 2);
    EXPECT_TRUE(WaitUntil([&] { return plugin.state().subCamera > 4; }));
}

TEST_F(Sessions, KeepTheirGapsAtTheChosenSpeedAndGoOnAfterABadLine) {
    Plugin& plugin = showCubes();
    // The stamps run backwards from 900000 to 0, which gives no pause. The next gap of 60000 ms at
    // speed 60 lasts one second, checked with 50 ms to spare. The refused object 99 and the
    // nonsense do not end the replay.
    WriteText("a.kss", "900000: Pre: set object 1\n0: Pre: set object 99\nnonsense\n60000: Pre: set object 2\n");
    const Clock::time_point start = Clock::now();
    StartReplaying(plugin, "a.kss", 60);
    ASSERT_TRUE(Selects(plugin, 2));
    EXPECT_GE(Clock::now() - start, 950ms);
    EXPECT_TRUE(ReplayEnds(plugin));
}

TEST_F(Sessions, AreAllHeldByOnePause) {
    Plugin &first = showCubes(), &second = showCubes();
    // The second stamp lies an hour ahead, so this replay stays under way for the whole test.
    WriteText("b.kss", "0: Pre: set object 2\n3600000: Pre: get object\n");
    StartReplaying(second, "b.kss");
    ASSERT_TRUE(Selects(first, 2)) << "a replay acts on the current instance";
    WriteText("a.kss", "0: Pre: set object 3\n1500: Pre: set object 4\n");
    StartReplaying(first, "a.kss");
    Press(second, kPause);
    // Two seconds are longer than the gap of 1500 ms, so without the pause object 4 would have
    // been chosen by now.
    EXPECT_FALSE(WaitUntil([&] { return first.state().currentObject == 4; }, 2s));
    Press(second, kPlay);
    EXPECT_TRUE(Selects(first, 4));
}

TEST_F(Sessions, StopAtOnceAndOnlyWhereTheyAreToldTo) {
    Plugin &first = showCubes(), &second = showCubes(), &third = showCubes();
    WriteText("a.kss", "0: Pre: scale object 2 r\n3600000: Pre: scale object 3 r\n3600000: Pre: scale object 5 r\n");
    const auto scaleBecomes = [&](float scale) {
        return WaitUntil([&] { return first.state().objectScale[0].scale == scale; });
    };
    for (Plugin* plugin : {&first, &second, &third}) StartReplaying(*plugin, "a.kss");
    // All three replays act on the first instance, and each doubles its scale: 2 * 2 * 2 = 8. Each
    // then holds its next command for an hour.
    ASSERT_TRUE(scaleBecomes(8));

    destroy(third);
    // Stopping one replay gives up its file at once but must leave the first one running.
    Press(second, kStop);
    EXPECT_FALSE(second.state().session.replayFile);
    EXPECT_FALSE(WaitUntil([&] { return first.state().session.replayState == ReplayState::Idle; }, 300ms));

    // Another program can stop the one that is left.
    const HANDLE stop = OpenEventA(EVENT_MODIFY_STATE, FALSE, "ZOVA_EVENT_REPLAY_STOP");
    SetEvent(stop);
    CloseHandle(stop);
    EXPECT_TRUE(ReplayEnds(first));
    // The factor 3 arrives twice, from the first and second replays; the third's went with its
    // instance. No 5 is reached, as nothing more is read after a stop. The result is 72, which a
    // float holds exactly.
    EXPECT_TRUE(scaleBecomes(8 * 3 * 3)) << "the waiting command still runs, unless its instance is gone";
}

}  // namespace
}  // namespace korvala::test
