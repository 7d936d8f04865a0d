/*
 * Plays streams from scripted servers into a plug-in and checks that only whole frames are shown,
 * however their bytes arrive, and what remains when a session ends. The client's receive thread
 * collects bytes in a scene's backStream, and a finished frame comes to the front buffer,
 * streams[0] for the first scene, from which it is painted. That thread and the window's messages
 * work independently of the servers, so the tests send and then wait for a picture or a state
 * before they check. The tests of large frames also measure the process's memory.
 */
#include <atomic>
#include <thread>

#include "instance/text.h"
#include "resources/dialog_ids.h"
#include "stream/stream_test.h"
#include "support/command_line.h"
#include "support/resident.h"

namespace korvala::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using StreamFrames = StreamTest;

constexpr Rgb kRedPaint{1, 0, 0}, kGreenPaint{0, 1, 0}, kBluePaint{0, 0, 1};
constexpr auto kUnknownRecord = static_cast<RecordType>(200);

// A frame that carries no number, of a record that is filled with one byte.
std::string FilledFrame(size_t size, char filling) {
    return SceneWriter().rawRecord(kUnknownRecord, 0, 0, std::string(size, filling)).end().bytes();
}

std::string FrontBuffer(Plugin& plugin) {
    // Copied under the instance's lock, so that the string is one state of the buffer even while
    // frames keep arriving.
    const LockGuard locked = LockInstance(&plugin.state());
    const std::span<const uint8_t> bytes = plugin.state().streams[0].bytes();
    return {bytes.begin(), bytes.end()};
}

TEST_F(StreamFrames, AreWholeHoweverTheirBytesAreSplit) {
    // The client then reads one byte at a time.
    configure("socketBufferSize: 1\n");
    Plugin& plugin = play({server.scene()}, {{"SOCKETBUFFERSIZE", "65536"}});
    const StreamScene& scene = ClientOf(plugin).scenes[0];
    SceneWriter frame;
    frame.header(41).steering(250).material(Glowing(kGreenPaint)).rawRecord(RecordType::Steering, 1, 0, "1234");
    frame.rectangle(-1, -1, 1, 1).rawRecord(RecordType::Steering, 0, 0, "odd").end();
    // The first 99 bytes of frame 42 come along. They must neither be shown nor change the current
    // frame.
    server.send(frame.bytes() + Frame(42, kRedPaint).substr(0, 99));

    ASSERT_TRUE(Shows(plugin, kGreen));
    EXPECT_EQ(FrontBuffer(plugin).size(), Frame(41, kGreenPaint).size()) << "Steering records are taken out";
    EXPECT_EQ(scene.currentFrame, 41);
    // Frame 41 at 10 frames a second; the 250 frames that the steering record announces give 25 s
    // in the same way.
    EXPECT_FLOAT_EQ(scene.sceneTime, 4.1f);
    EXPECT_EQ(scene.frameCount, 250);
    EXPECT_EQ(ClientOf(plugin).duration, 25);
}

TEST_F(StreamFrames, ComeSeveralToAReadAndOutgrowTheirBuffers) {
    Plugin& plugin = play({server.scene()});
    const std::string large =
        SceneWriter().header(3).rawRecord(kUnknownRecord, 0, 0, std::string(3 << 20, 0)).bytes() + Frame(0, kBluePaint);
    const std::string steering = SceneWriter().steering(77).bytes();
    // The batch stops 3 bytes into the large frame, before even one 8-byte record header is whole,
    // so the client has to keep this rest until more comes.
    server.send(Frame(1, kRedPaint) + steering + Frame(2, kGreenPaint) + steering + large.substr(0, 3));
    ASSERT_TRUE(Shows(plugin, kGreen));
    EXPECT_EQ(ClientOf(plugin).scenes[0].currentFrame, 2);
    server.send(large.substr(3));
    ASSERT_TRUE(Shows(plugin, kBlue));
    EXPECT_EQ(ClientOf(plugin).scenes[0].currentFrame, 3);
    // A little over 3 MB does not fit in 1 or 2 MB, and doubling ends at 4.
    EXPECT_EQ(ClientOf(plugin).scenes[0].backStream.capacity, 4 << 20);
}

TEST_F(StreamFrames, AreNeitherTornNorLostInAFlood) {
    constexpr int kFrames = 10'000;
    Plugin& plugin = play({server.scene()});
    const StreamScene& scene = ClientOf(plugin).scenes[0];
    RunLine(module(), "set stream $force_speed 0");  // frames are then counted
    // The size follows from the filling byte, 112 bytes for 3 and 9436 for 255, so the first byte
    // of a frame tells how long it has to be. The uint8_t parameter wraps the frame number at 256
    // and undoes the sign of a char.
    const auto sizeOf = [](uint8_t filling) { return 1 + filling * 37u; };
    const std::jthread sender([&] {
        for (int i = 0; i < kFrames; ++i) server.send(FilledFrame(sizeOf(i), static_cast<char>(i)));
    });

    int torn = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::string front = FrontBuffer(plugin);
            if (!front.empty()) {
                const size_t payload = sizeof(RecordHeader);
                const char filling = front[payload];
                // What lies between the record's header and the end record, 8 bytes each, has to
                // be one filling throughout. Parts of two frames would differ in length or in a
                // byte.
                torn += front.substr(payload, front.size() - 2 * payload) != std::string(sizeOf(filling), filling);
            }
            return scene.currentFrame >= kFrames;
        },
        3 * kDeadline));
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(scene.currentFrame, kFrames);
    // No frame here is larger than 9452 bytes, so a larger buffer would mean that frames had piled
    // up in it.
    EXPECT_EQ(scene.backStream.capacity, 1 << 20);
}

TEST_F(StreamFrames, OfOtherScenesGoOnWhenOneEndsOrIsHidden) {
    Plugin& plugin = play({server.scene(), other.scene()});
    StreamClientState& client = ClientOf(plugin);
    other.send(Frame(1, kGreenPaint, 2));
    ASSERT_TRUE(Shows(plugin, kGreen)) << "though the first scene has sent nothing";

    server.send(Frame(1, kRedPaint, -2) + Frame(2, kBluePaint).substr(0, 50));
    server.closeData();
    ASSERT_TRUE(WaitUntil([&] { return !server.clientConnected(); }));
    other.send(Frame(2, kBluePaint, 2));
    ASSERT_TRUE(Shows(plugin, kBlue));
    EXPECT_TRUE(Shows(plugin, kRed)) << "the last whole frame stays";

    RunLine(module(), "set stream $render 0");
    other.send(Frame(3, kGreenPaint, 2));
    other.closeData();
    ASSERT_TRUE(Reaches(plugin, SessionState::Idle));
    EXPECT_EQ(plugin.picture().count(kRed), 0);
    EXPECT_FALSE(client.receiveThread.handle);

    RunLine(module(), "set stream $render 1");
    plugin.command(Command::PlayStream);
    // If the 50 bytes were still in the buffer, this frame would be read as the rest of the half
    // frame and not show.
    server.send(Frame(0, kBluePaint, -2));
    EXPECT_TRUE(Shows(plugin, kBlue)) << "nothing is left of the half frame";
}

TEST_F(StreamFrames, NewsOfAnEarlierSessionDoesNoHarm) {
    Plugin& plugin = play({server.scene()});
    const StreamScene& scene = ClientOf(plugin).scenes[0];
    server.send(Frame(500, kRedPaint));
    server.closeData();
    // The thread ends by itself, and its news waits in the message queue.
    ASSERT_EQ(WaitForSingleObject(ClientOf(plugin).receiveThread.handle, 15'000), WAIT_OBJECT_0);
    plugin.command(Command::StopStream);
    plugin.command(Command::PlayStream);
    for (const Command command : {Command::FrameCountChanged, Command::FrameComplete, Command::StreamEnded}) {
        // The session has one scene, number 0, so -1, 1 and 99 have to be ignored. For 0 there is
        // a scene, but no frame has come since the restart, so currentFrame stays 0.
        for (const int index : {-1, 0, 1, 99}) plugin.command(command, index);
    }
    plugin.settle();
    EXPECT_EQ(ClientOf(plugin).sessionState, SessionState::Playing);
    EXPECT_EQ(scene.currentFrame, 0);
}

TEST_F(StreamFrames, ThatNeverEndCostOnlyTheirScene) {
    // Nine scenes share the memory. Eight have one frame, so from the second second on they are not set up.
    std::vector<std::string> scenes(kMaxStreamScenes);
    scenes[0] = server.scene();
    Plugin& plugin = show(Description(scenes), {}, kStreamedMime);
    RunLine(module(), "set stream $from 1");
    ASSERT_TRUE(server.waitFor("PLAY"));
    SkipPauseAtFirstFrame(plugin);

    // The 0xFF bytes read as a record of nearly 4 GB that never ends. The loop stops when send
    // fails, which it does once the client has closed the connection.
    const std::jthread sender([&] {
        server.send(Frame(10, kGreenPaint));
        for (const std::string bytes(1 << 20, '\xFF'); server.send(bytes);) continue;
    });
    ASSERT_TRUE(Reaches(plugin, SessionState::Idle));
    EXPECT_TRUE(Shows(plugin, kGreen));
    EXPECT_LT(ClientOf(plugin).scenes[0].backStream.capacity, 64 << 20);
    EXPECT_THAT(takeBoxTexts(), ElementsAre(testing::HasSubstr("The stream has ended.")));
}

// A frame of one record of that many bytes, sent a megabyte at a time, so that the test holds no copy of it. False when
// the client stopped taking it. The bytes go from a thread of their own, so that the plug-in's window thread, which a
// client that gives the frame up closes the connection on, goes on taking messages.
bool SendLargeFrame(ScriptedServer& server, uint32_t size) {
    std::string header = SceneWriter().rawRecord(kUnknownRecord, 0, 0, "").bytes();
    // Puts the size over the empty record's length, highest byte first: 96 MB, 0x06000000, becomes
    // 06 00 00 00.
    for (int byte = 0; byte < 4; ++byte)
        header[offsetof(RecordHeader, lengthBytes) + byte] = char(size >> (24 - 8 * byte));
    std::atomic<bool> sent = false;
    bool taken = false;
    std::thread sender([&] {
        const std::string megabyte(1 << 20, 0);
        taken = server.send(header);
        for (uint32_t left = size; taken && left > 0; left -= std::min<uint32_t>(left, megabyte.size())) {
            taken = server.send(std::string_view(megabyte).substr(0, std::min<uint32_t>(left, megabyte.size())));
        }
        taken = taken && server.send(SceneWriter().end().bytes());
        sent = true;
    });
    // The result is not needed, as join() waits for the sender in any case. Only after the join
    // may taken be read, since it is no atomic.
    std::ignore = WaitUntil([&] { return sent.load(); }, std::chrono::minutes(1));
    sender.join();
    return taken;
}

// Allowed growth over the resident bytes measured before. It is well below the smallest of the
// large frames, 96 MB, so that a buffer kept by mistake shows.
constexpr uint64_t kLeftOver = 32 << 20;
constexpr uint32_t kPastTheBound = 88 << 20;

// The first frame comes near what one scene may have on the architecture (see docs/streaming.md).
TEST_F(StreamFrames, GiveTheirMemoryBackToTheSystemWhenTheSessionEnds) {
    constexpr uint32_t kNearTheBound = (sizeof(void*) == 8 ? 384 : 192) << 20, kSmaller = 96 << 20;
    Plugin& plugin = play({server.scene()});
    server.send(Frame(1, kRedPaint));
    ASSERT_TRUE(Shows(plugin, kRed));
    // Measured once a frame has been painted, so that what the first paint brings in is not taken
    // for the buffers' memory.
    const uint64_t before = ResidentBytes();

    for (const uint32_t frame : {kNearTheBound, kSmaller, kSmaller}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(SendLargeFrame(server, frame));
        // Two small frames follow, so that the large one is no longer on show when the session
        // stops and its memory can go.
        server.send(Frame(2, kGreenPaint) + Frame(3, kBluePaint));
        ASSERT_TRUE(Shows(plugin, kBlue));
        EXPECT_GT(ResidentBytes(), before + frame / 2) << "the measure sees the frame";
        plugin.command(Command::StopStream);
        ASSERT_TRUE(Reaches(plugin, SessionState::Idle));
        EXPECT_LT(ResidentBytes(), before + kLeftOver);
        EXPECT_TRUE(Shows(plugin, kBlue)) << "the last whole frame stays";
        plugin.command(Command::PlayStream);
        ASSERT_TRUE(Reaches(plugin, SessionState::Playing));
    }
}

// A large frame on show keeps buffers of its size when the session ends. They shrink where they lie, whereas a copy of
// the frame would raise the process's peak by the frame's size. (Meanwhile the receive thread may bring in the pages of
// the empty buffer that it waits to fill, which are half of them, as this Wine does.)
TEST_F(StreamFrames, ShrinkWhereTheyLieAroundALargeFrameOnShow) {
    constexpr uint32_t kLarge = (sizeof(void*) == 8 ? 240 : 120) << 20;
    Plugin& plugin = play({server.scene()});
    const StreamBuffer& front = plugin.state().streams[0];
    ASSERT_TRUE(SendLargeFrame(server, kLarge));
    ASSERT_TRUE(WaitUntil([&] { return front.length > kLarge; }));
    const uint32_t grown = front.capacity;
    const uint64_t resident = ResidentBytes(), peak = PeakResidentBytes();

    plugin.command(Command::StopStream);
    ASSERT_TRUE(Reaches(plugin, SessionState::Idle));
    EXPECT_LT(front.capacity, grown);
    EXPECT_GE(front.capacity, front.length);
    // Three quarters are 180 MB of a 240 MB frame, which a copy of the whole would exceed.
    EXPECT_LT(PeakResidentBytes(), std::max(peak, resident + kLarge / 4 * 3));
}

// Two scenes, so that the bound is half of what one scene may have: see docs/streaming.md.
TEST_F(StreamFrames, ThatCannotHaveTheirMemoryEndTheirSceneAndSaySo) {
    constexpr uint32_t kLargestOfTwo = sizeof(void*) == 8 ? 256 : 128;  // MB for each
    Plugin& plugin = play({server.scene(), other.scene()});
    server.send(Frame(1, kRedPaint));
    ASSERT_TRUE(Shows(plugin, kRed));
    const uint64_t before = ResidentBytes();

    // With 256 MB for each scene that is a frame of 344 MB. The call gives false because the
    // client closes the connection before the frame is through.
    EXPECT_FALSE(SendLargeFrame(server, (kLargestOfTwo << 20) + kPastTheBound));
    ASSERT_TRUE(WaitUntil([&] { return !ClientOf(plugin).scenes[0].connected; }));
    EXPECT_THAT(takeBoxTexts(), ElementsAre(Format("QSF Stream number 0:\nA frame needs more than the %u MB that it "
                                                   "can have. The stream has ended.",
                                                   kLargestOfTwo)));
    EXPECT_EQ(ClientOf(plugin).sessionState, SessionState::Playing) << "the other scene plays on";
    plugin.command(Command::StopStream);
    ASSERT_TRUE(Reaches(plugin, SessionState::Idle));
    EXPECT_LT(ResidentBytes(), before + kLeftOver);
    EXPECT_TRUE(Shows(plugin, kRed));
}

TEST_F(StreamFrames, GiveBackWhatTheyGrewByWhenTheSessionEnds) {
    constexpr uint32_t kFirst = 16 << 20, kGrown = 32 << 20;
    Plugin& plugin = play({server.scene() + "MAXBYTES=2000000000\n"});
    const StreamBuffer& front = plugin.state().streams[0];
    const StreamBuffer& back = ClientOf(plugin).scenes[0].backStream;
    EXPECT_EQ(back.capacity, kFirst) << "the description is believed only so far";

    // A record that claims nearly 4 GB, and brings more than the buffers hold.
    std::string endless = SceneWriter().rawRecord(kUnknownRecord, 0, 0, "").bytes();
    endless.replace(offsetof(RecordHeader, lengthBytes), 4, "\xFF\xFF\xFF\xF0");
    // Once frame 1 is taken out, the endless record's header and the 16 MB behind it are 8 bytes
    // more than the first buffer holds. It doubles once, to 32 MB: growth follows the bytes that
    // arrive and not the length claimed.
    server.send(Frame(1, kRedPaint) + endless + std::string(kFirst, 0));
    ASSERT_TRUE(WaitUntil([&] { return back.capacity == kGrown; }));
    plugin.command(Command::StopStream);
    ASSERT_TRUE(Reaches(plugin, SessionState::Idle));
    EXPECT_EQ(front.capacity, kFirst);
    EXPECT_EQ(back.capacity, kFirst);
    EXPECT_TRUE(Shows(plugin, kRed)) << "the last whole frame stays";

    plugin.command(Command::PlayStream);
    server.send(Frame(2, kGreenPaint));
    EXPECT_TRUE(Shows(plugin, kGreen));
}

TEST_F(StreamFrames, MayBeArrivingWhenTheInstanceIsDestroyed) {
    Plugin& plugin = play({server.scene()});
    const std::string frame = SceneWriter().header().cameraName("moving").camera().bytes() + FilledFrame(100'000, 1);
    // Sends without a pause, so that the instance is destroyed while frames arrive, and ends when
    // the closed connection makes send fail.
    const std::jthread sender([&] {
        while (server.send(frame)) continue;
    });
    ASSERT_TRUE(WaitUntil([&] { return plugin.state().cameraCount == 1; }));
    // The reply is no proper RTSP answer. Destroying must get by without one, and without telling
    // the user.
    server.replyOnce("TEARDOWN", "refused\r\n\r\n");
    destroy(plugin);
    EXPECT_TRUE(WaitUntil([&] { return !server.clientConnected(); }));
    EXPECT_THAT(prompts.takeBoxes(), testing::IsEmpty());
}

TEST_F(StreamFrames, MayBeGrowingIntoTheOpenLogWhenTheInstanceIsDestroyed) {
    Plugin& plugin = play({server.scene()});
    plugin.command(Command::InfosAndLogs);
    const HWND log = GetDlgItem(plugin.state().infosLogsDialog, IDC_LOG_MESSAGES);
    // 1.5 MB do not fit in the first 1 MB, so the buffer doubles to 2097152 bytes and a line goes
    // to the log.
    ASSERT_TRUE(server.send(FilledFrame(1'500'000, 1)));
    ASSERT_TRUE(WaitUntil([&] { return WindowText(log).ends_with("Increased list: 2097152 bytes.\r\n"); }));

    // No messages are pumped from here on, so the next line is still on its way at the end.
    ASSERT_TRUE(server.send(FilledFrame(8'000'000, 1).substr(0, 3'000'000)));
    // A loop with Sleep and not WaitUntil, which would take messages and so deliver the line that
    // has to stay pending.
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (plugin.state().pendingLogLines == 0 && std::chrono::steady_clock::now() < deadline) Sleep(1);
    ASSERT_GT(plugin.state().pendingLogLines, 0);
    destroy(plugin);
    EXPECT_FALSE(IsWindow(log));
    EXPECT_TRUE(WaitUntil([&] { return !server.clientConnected() && !MessagesWaiting(); }));
}

TEST_F(StreamFrames, AreSavedUnderTheirOwnNumbersUntilTheMenuIsUsedAgain) {
    Plugin& plugin = play({server.scene()});
    prompts.answerFileDialog("frame0000.tif");
    plugin.command(Command::SaveTiffSequence);
    // The four zeros in frame0000.tif set the least width: 7 becomes 0007, and 123456 takes the
    // six digits it needs.
    const std::tuple<int, Rgb, Pixel, std::string> frames[] = {{7, kRedPaint, kRed, "frame0007.tif"},
                                                               {123456, kGreenPaint, kGreen, "frame123456.tif"}};
    for (const auto& [number, paint, colour, file] : frames) {
        server.send(Frame(number, paint));
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(file); }));
        EXPECT_THAT(statuses,
                    Contains("Frame Nr. " + std::to_string(number) + ": " + std::filesystem::absolute(file).string()));
        EXPECT_EQ(LoadPicture(file).center(), colour);
    }

    // The second use ends the saving: no second file dialog comes, and frame 8 is shown but not
    // written.
    plugin.command(Command::SaveTiffSequence);
    server.send(Frame(8, kBluePaint));
    ASSERT_TRUE(Shows(plugin, kBlue));
    EXPECT_FALSE(std::filesystem::exists("frame0008.tif"));
    EXPECT_EQ(LoadPicture("frame123456.tif").center(), kGreen);
    EXPECT_EQ(prompts.fileDialogTitles.size(), 1);
}

TEST_F(StreamFrames, AreAllSavedWhenTheyComeBackToBack) {
    constexpr int kFrames = 100;
    // Neighbouring numbers always differ in colour, such as 3 blue, 4 green, 5 red, so a file with
    // the picture of the frame before or after is noticed. colourOf must follow the same rule.
    const auto paintOf = [](int number) { return number % 3 == 0 ? kBluePaint : number % 2 ? kRedPaint : kGreenPaint; };
    const auto colourOf = [](int number) { return number % 3 == 0 ? kBlue : number % 2 ? kRed : kGreen; };
    play({server.scene()});
    // Three asterisks give three digits, burst001.tif to burst100.tif.
    ASSERT_EQ(RunLine(module(), "save x tiff_animation burst***.tif").result, 0);
    std::string burst;
    for (int number = 1; number <= kFrames; ++number) burst += Frame(number, paintOf(number));
    server.send(burst);

    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Format("burst%03d.tif", kFrames)); }));
    for (int number = 1; number <= kFrames; ++number) {
        const std::string file = Format("burst%03d.tif", number);
        EXPECT_THAT(statuses, Contains(Format("Frame Nr. %d: %s", number, file.c_str())));
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(LoadPicture(file).center(), colourOf(number)) << file;
    }
}

TEST_F(StreamFrames, ThatCannotBeWrittenAreToldOfEachOnce) {
    Plugin& plugin = play({server.scene()});
    RunLine(module(), "save x tiff_animation missing/frame*.tif");
    server.send(Frame(1, kRedPaint) + Frame(2, kGreenPaint));
    // The folder does not exist, so each frame fails in turn with a box of its own, while playing
    // goes on to the green frame.
    EXPECT_EQ(prompts.takeBox().text, "Save TIFF:\nOpen Error on\n\"missing/frame1.tif\"");
    EXPECT_EQ(prompts.takeBox().text, "Save TIFF:\nOpen Error on\n\"missing/frame2.tif\"");
    ASSERT_TRUE(Shows(plugin, kGreen));
    EXPECT_THAT(takeBoxTexts(), testing::IsEmpty());
    EXPECT_THAT(statuses, testing::Not(Contains(testing::HasSubstr("Frame Nr."))));
}

TEST_F(StreamFrames, CannotBeCountedDownToNone) {
    Plugin& plugin = play({server.scene()});
    // A frame count of 0 arrives ahead of the frame. The second PLAY below shows that the stream
    // can still be started again after it.
    server.send(SceneWriter().steering(0).bytes() + Frame(1, kRedPaint));
    ASSERT_TRUE(Shows(plugin, kRed));
    EXPECT_EQ(RunLine(module(), "stop stream").result, 0);
    EXPECT_EQ(RunLine(module(), "play stream").result, 0);
    EXPECT_TRUE(server.waitFor("PLAY", 2));
}

}  // namespace
}  // namespace korvala::test
