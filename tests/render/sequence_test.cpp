/*
 * Plays sequences of numbered scene files and checks which frames are requested, when they replace
 * the one shown, and how cameras follow. In the browser tests the colour of a square tells the
 * frame, and the requests give the order. A frame arrives in an incoming buffer first and is then
 * committed to the stream that is drawn. The last two tests call CommitSequenceFrame directly on a
 * bare instance, where the state between these steps can be set by hand.
 */
#include "render/sequence.h"

#include "instance/commands.h"
#include "scene_writer/scene_writer.h"
#include "support/input.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;

class Sequences : public PluginTest {
protected:
    // Frames 1 to 3 are a red, a green and a blue square.
    void serveFrames(const std::string& stem, float left = -1) {
        for (int frame = 1; frame <= 3; ++frame) {
            Rgb colour{};
            // Frame 1 sets the first component, red, and so on, which limits a stem to three
            // frames.
            colour[frame - 1] = 1;
            SceneWriter scene;
            scene.header().material(Glowing(colour)).rectangle(left, -1, left + 2, 1);
            serve(stem + std::to_string(frame) + ".qsf", scene.bytes(), kSceneMime);
        }
    }

    Plugin& showSequence(const Parameters& parameters) {
        serveFrames("f");
        return show(SceneWriter().header().camera().bytes(), parameters);
    }

    // The picture once the frame that was asked for has been committed.
    Picture arrived(Plugin& plugin) {
        const PluginInstance& inst = plugin.state();
        // The frame is committed once its request is done and its incoming buffer has been given
        // up. After a step that was refused this already holds, so the call returns at once with
        // the old picture.
        EXPECT_TRUE(WaitUntil([&] {
            const int stream = inst.pendingSequenceStream;
            return stream != 0 && !inst.streams[stream].requestPending && !inst.incomingStreams[stream].base;
        }));
        return plugin.picture();
    }

    std::string requestedFrames() const {
        std::string frames;
        // Takes the digit just before .qsf, so frame numbers must have one digit.
        for (const browser::Request& request : requests) frames += request.url[request.url.size() - 5];
        return frames;
    }
};

TEST_F(Sequences, BeginAtTheFirstFrameAndStepWithinTheirRange) {
    Plugin& plugin = showSequence({{"SEQUENCE", "f%d.qsf;1-3,2.5"}});
    EXPECT_EQ(arrived(plugin).center(), kRed);
    const std::pair<const char*, Pixel> steps[] = {
        {"Previous Frame", kRed}, {"Next Frame", kGreen},     {"Next Frame", kBlue},
        {"Next Frame", kBlue},    {"Previous Frame", kGreen}, {"First Frame", kRed},
    };
    for (const auto& [item, colour] : steps) {
        choose(plugin, {"Sequence", item});
        EXPECT_EQ(arrived(plugin).center(), colour) << item;
    }
    // The first three lie outside 1 to 3 and must be ignored without a request; only the last one
    // loads.
    for (const int frame : {0, 4, INT_MIN, 3}) plugin.command(Command::LoadFrame, frame);
    EXPECT_EQ(arrived(plugin).center(), kBlue);
    // The first 1 is the initial frame. The steps that stay at either end of the range ask for
    // nothing.
    EXPECT_EQ(requestedFrames(), "123213");
    EXPECT_THAT(statuses, testing::Contains("f3.qsf"));
    EXPECT_EQ(menu(plugin).at({"Sequence"}).texts().front(), "Frame 3 (1..3), 2.5 fps");

    choose(plugin, {"Display", "New Web Browser"});
    // The new browser gets the document itself, not the frame that was loaded last.
    EXPECT_EQ(requests.back().url, UrlOf("scene.qsf"));
}

TEST_F(Sequences, PlayAtTheirRateToTheEndOrRoundAndRound) {
    const DWORD start = GetTickCount();
    Plugin& plugin = showSequence({{"PLAY"}, {"SEQUENCE", "f%d.qsf;1-3,4"}});
    ASSERT_TRUE(WaitUntil([&] { return !plugin.state().playSequence; }));
    // At 4 frames a second the three frames are two intervals of 250 ms apart. The clock starts
    // before the page is shown, so loading can only lengthen the time.
    EXPECT_GE(GetTickCount() - start, 500u);
    EXPECT_EQ(plugin.picture().center(), kBlue);
    EXPECT_EQ(requestedFrames(), "123");

    for (const char* line : {"set sequence $loop 1", "set sequence $fps 0"}) ASSERT_EQ(run(plugin, line).result, 0);
    plugin.command(Command::FirstFrame);
    TypeKey(plugin.view(), 'P');
    // Three requests come from the first run and seven from this one, 1231231. It therefore stops
    // on frame 1, which is red.
    ASSERT_TRUE(WaitUntil([&] { return requests.size() == 10; }));
    TypeKey(plugin.view(), 'S');
    EXPECT_EQ(arrived(plugin).center(), kRed);
    EXPECT_EQ(requestedFrames(), "1231231231");
}

TEST_F(Sequences, PlayOnThroughHome) {
    Plugin& plugin = showSequence({{"PLAY"}, {"SEQUENCE", "f%d.qsf;1-3,2"}});
    const PluginInstance& inst = plugin.state();
    // The next frame has come in completely but is not yet committed, as its time has not come. At
    // 2 frames a second this state lasts long enough to catch.
    const auto frameWaits = [&] { return inst.incomingStreams[1].length > 0 && !inst.streams[1].requestPending; };
    // The second condition ends the wait if playback is over before such a moment was seen.
    ASSERT_TRUE(WaitUntil([&] { return frameWaits() || !inst.playSequence; }));
    // Home must neither drop the waiting frame nor stop the playback; otherwise the wait below or
    // the list of requests fails.
    plugin.command(Command::Home);
    ASSERT_TRUE(WaitUntil([&] { return !inst.playSequence; }));
    EXPECT_EQ(requestedFrames(), "123");
}

TEST_F(Sequences, OneKeepsItsFrameWhileAnotherAdvancesAndTheyAskInTurn) {
    serveFrames("g", 2);
    Plugin& plugin = showSequence({{"SEQUENCE", "g%d.qsf;1-3"}, {"SEQUENCE", "f%d.qsf;1-3"}});
    arrived(plugin);
    plugin.command(Command::LoadFrame, 3);
    plugin.command(Command::NextFrame);  // refused: its answer could not be told from the other's
    const Picture picture = arrived(plugin);
    // The centre shows frame 1 of f and the right side frame 3 of g. So the first request went to
    // the sequence given last, and LoadFrame to the other one.
    EXPECT_EQ(picture.center(), kRed);
    EXPECT_EQ(picture.pixel(170, 100), kBlue);
    EXPECT_EQ(requestedFrames(), "13");
}

TEST_F(Sequences, GoOnPastAFrameThatIsEmptyOrAnErrorPage) {
    Plugin& plugin = showSequence({{"SEQUENCE", "f%d.qsf;1-4"}});
    // These have to come after showSequence, which serves ordinary frames under the same names.
    serve("f2.qsf", "", kSceneMime);
    serve("f3.qsf", "<html>", "text/html");
    serve("f4.qsf", SceneWriter().header().bytes(), kSceneMime);
    arrived(plugin);
    // Neither f2 nor f3 holds a scene, so the red of f1 stays. Frame f4 is a valid scene with
    // nothing but a header, which removes the square and leaves white.
    for (const Pixel colour : {kRed, kRed, kWhite}) {
        plugin.command(Command::NextFrame);
        EXPECT_EQ(arrived(plugin).center(), colour);
    }
    EXPECT_EQ(prompts.takeBox().text, UrlOf("f3.qsf") + " not found.");
}

TEST(SequenceCommit, LeavesAFrameThatIsStillArrivingAndForgetsTheCamerasOfTheOldOne) {
    const auto inst = std::make_unique<PluginInstance>(kSceneMimeType);
    inst->streamCount = 2;
    StreamBuffer &shown = inst->streams[1], &incoming = inst->incomingStreams[1];
    ASSERT_TRUE(ResizeBuffer(inst.get(), shown, 64) && ResizeBuffer(inst.get(), incoming, 64));
    incoming.length = 8;
    inst->cameraCount = 1;
    // The camera points into the buffer that the commit replaces. If it were kept, it would refer
    // to memory that no longer belongs to the frame.
    inst->cameras[1].values = shown.base.get();

    // While the shown stream still has a request pending, the incoming 8 bytes are only part of a
    // frame and must stay where they are.
    shown.requestPending = true;
    CommitSequenceFrame(inst.get());
    EXPECT_EQ(shown.length, 0u);
    shown.requestPending = false;
    CommitSequenceFrame(inst.get());
    EXPECT_EQ(shown.length, 8u);
    EXPECT_EQ(FindCamera(inst.get(), 1), nullptr);
}

TEST(SequenceCommit, MovesASynchronisedCameraAlong) {
    // Frames 1 to 11 are spread over cameras 2 to 5. Frame 6 is halfway, at 2 + 0.5 * 3 = 3.5:
    // without interpolation this rounds to camera 4, with it it becomes camera 3 and step 5 of 10.
    // With loopCameras the path goes on past camera 5, and the last frame stops at step 9 there. A
    // maxSubCamera of 0 falls back to whole cameras, and INT_MAX must not overflow.
    const struct {
        int frame, interpolate, maxSubCamera, loopCameras;
        int camera, subCamera;
    } cases[] =
        {
            {1, 0, 10, 0, 2, 0},       {6, 0, 10, 0, 4, 0},  {6, 1, 10, 0, 3, 5},
            {11, 1, 10, 0, 5, 0},      {11, 1, 10, 1, 5, 9}, {6, 1, 0, 0, 4, 0},
            {11, 1, INT_MAX, 0, 5, 0}, {0, 0, 10, 0, 5, 0},  // the last frame of a loop, which has been rewound already
        };
    const auto inst = std::make_unique<PluginInstance>(kSceneMimeType);
    inst->streamCount = inst->syncFrom = 2;
    inst->cameraCount = inst->syncTo = 5;
    inst->syncCameras = inst->loopSequence = inst->streams[1].firstFrame = 1;
    inst->streams[1].lastFrame = 11;
    for (const auto& c : cases) {
        inst->streams[1].currentFrame = c.frame;
        inst->interpolate = c.interpolate;
        inst->maxSubCamera = c.maxSubCamera;
        inst->loopCameras = c.loopCameras;
        CommitSequenceFrame(inst.get());
        EXPECT_THAT((std::array{inst->currentCamera, inst->subCamera}), ElementsAre(c.camera, c.subCamera))
            << "case " << &c - cases;
    }
}

}  // namespace
}  // namespace korvala::test
