/*
 * Drives the plug-in through its text commands and holds their answers against its state, its
 * picture and the requests it makes of the browser. A line acts on the current instance and builds
 * on what the lines before it left, so the order within a list matters. The last two tests hand
 * commands to the viewer program on its command line instead, and judge it by its printed output
 * and its exit code.
 */
#include <future>

#include "command/command_test.h"
#include "support/viewer.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using Commands = CommandTest;

TEST_F(Commands, MoveTheCurrentObjectAbsolutelyOrBySteps) {
    Plugin& plugin = showCubes();
    const Picture home = plugin.picture();
    const PluginInstance& inst = plugin.state();

    // Without a letter a translation replaces the old one, and with r it is added: 5 5 5 gives way
    // to 0.1 0 0, and the step of -0.1 in y then makes 0.1 -0.1 0.
    runAll({"translate object 5 5 5", "translate object 0.1 0 0", "translate object 0 -1e-1 0 r"});
    EXPECT_EQ(get("object $translation"), "0.100000 -0.100000 0.000000");
    // Scaling follows the same rule, but its step multiplies: 7 is replaced by .25, and 2 r makes
    // that 0.5.
    runAll({"scale object 7", "scale object .25", "scale object 2 r"});
    EXPECT_EQ(inst.objectScale[0].scale, 0.5f);
    EXPECT_NE(plugin.picture(), home);

    // Here the plain form is a step, unlike in translate and scale. A quarter turn about z, given
    // as axis and angle, and another as a quaternion add up to a half turn, whose z is 1 or -1;
    // hence the absolute value.
    runAll({"rotate object 0 0 1 1.5707964 a", "rotate object 0 0 0.707107 0.707107"});
    EXPECT_NEAR(std::abs(inst.objectRotation[0].orientation.z), 1, 1e-5);
    runAll({"rotate object 0 0 0 1 z"});
    EXPECT_EQ(inst.objectRotation[0].orientation, Quat{});
    EXPECT_EQ(get("object $rotation"), "0.000000 0.000000 0.707107 0.707107");  // the last step

    // Only the object has the absolute form.
    runAll({"rotate camera 0 0.6 0 0.8 q", "rotate camera 0 0 0 1 z", "rotate focal 0.6 0 0 0.8 z"});
    // The identity with z would have reset the camera's y to 0 had it been absolute; as a step it
    // leaves the 0.6.
    EXPECT_NEAR(inst.cameraRotation[0].orientation.y, 0.6, 1e-5);
    EXPECT_NEAR(inst.focalRotation[0].orientation.x, 0.6, 1e-5);

    // Translation and rotations are kept per object, so these land in slot 38, the highest number
    // accepted. The picture is back at its start afterwards, although slot 38 still holds its
    // camera turn.
    runAll({"set object 38", "translate object 1 2 3", "rotate camera 0.6 0 0 0.8", "enumerate camera begin"});
    EXPECT_EQ(get("object $translation"), "1.000000 2.000000 3.000000");
    EXPECT_NEAR(inst.cameraRotation[38].orientation.x, 0.6, 1e-5);
    EXPECT_EQ(plugin.picture(), home);
}

TEST_F(Commands, StepThroughCamerasAndPlayThem) {
    Plugin& plugin = showCubes();
    // Each row gives a line and the camera and sub-step expected after it, starting from where the
    // row before ended. Choosing camera 1 keeps sub-step 7, while $on 99 is cut to the last
    // camera, 3, and sets the sub-step to 0.
    const std::pair<const char*, const char*> steps[] = {
        {"set camera 2", "2 0"},
        {"enumerate camera next", "3 0"},
        {"enumerate camera previous", "2 0"},
        {"set camera $interpolate 1", "2 0"},
        {"enumerate camera next_sub", "2 1"},
        {"set camera $on_sub 7", "2 7"},
        {"set camera 1", "1 7"},
        {"set camera $on 99", "3 0"},
    };
    for (const auto& [line, position] : steps) {
        runAll({line});
        EXPECT_EQ(get("camera") + " " + get("camera $sub"), position) << line;
    }
    // A second play stops the playing, but a second stop does not start it again.
    runAll({"set camera 1", "play camera", "play camera"});
    EXPECT_FALSE(plugin.state().playCameras);
    runAll({"play camera", "stop camera", "stop camera"});
    EXPECT_FALSE(plugin.state().playCameras);
    runAll({"play camera"});
    EXPECT_TRUE(WaitUntil([&] { return get("camera") == "3"; }));
}

TEST_F(Commands, StepThroughASequenceAndPlayIt) {
    Plugin& plugin = showSequence(6);
    // The frame number is checked through the file that is asked for last, so a step that changed
    // only the number would fail.
    const std::pair<const char*, const char*> steps[] = {{"set sequence $frame 4", "4"},
                                                         {"enumerate sequence previous", "3"},
                                                         {"enumerate sequence begin", "1"},
                                                         {"enumerate sequence next", "2"}};
    for (const auto& [line, frame] : steps) {
        runAll({line});
        // The frame has to arrive before the next line runs, or the last request might still be
        // that of an earlier step.
        plugin.settle();
        EXPECT_EQ(requests.back().url, UrlOf(std::string("frame") + frame + ".qsf")) << line;
    }
    // The first play moves on from frame 2 to frame 3, and the second halts it there.
    runAll({"play sequence", "play sequence", "stop sequence"});
    plugin.settle();
    EXPECT_EQ(get("sequence $frame"), "3");
    // Playing from frame 3 ends by itself at the new upper bound, 5, with no stop command.
    runAll({"set sequence $to 5", "play sequence"});
    ASSERT_TRUE(WaitUntil([&] { return !plugin.state().playSequence; }));
    EXPECT_EQ(get("sequence $frame"), "5");
}

TEST_F(Commands, PickFollowsAHyperlink) {
    showCubes();
    runAll({"pick object 3 3", "pick object 100 100"});
    // Exact match: of the two picks only one may lead to a request.
    EXPECT_THAT(requests, ElementsAre(browser::Request{UrlOf("red.html"), "_self"}));
}

TEST_F(Commands, TagShowsALabelAndAnEmptyTextRemovesIt) {
    configure("maxTool: 38\n");
    Plugin& plugin = showCubes({{"TOOLSON", "15"}});
    const Picture plain = plugin.picture();
    // A tab ends the text, which is why a label can hold blanks, as Hello world does below. The
    // label given to 0 changes nothing in the picture, the one given to 1 appears.
    runAll({"tag 0 0 Unseen\t0 1 10 1 0 0 1 0"});
    EXPECT_EQ(plugin.picture(), plain);
    runAll({"tag 1 0 Hello world\t0 1 10 1 0 0 1 0"});
    EXPECT_GT(plugin.picture().count(kGreen, 60), 0);
    runAll({"tag 1 0 \t0 0 4 0 0 0.5 0.5 0.5"});
    EXPECT_EQ(plugin.picture(), plain);
}

TEST_F(Commands, ThatAreBadAreRefusedAndChangeNothing) {
    Plugin& plugin = showCubes();
    const Picture before = plugin.picture();
    // Joins the properties that the refused lines aim at, so that one comparison before and after
    // shows a change in any of them.
    const auto state = [&] {
        std::string all;
        for (const char* property :
             {"object", "camera", "handle", "stream $scene", "steering $scene", "steering $parameter",
              "collaboration $client_host", "collaboration $client_port"}) {
            all += get(property) + ",";
        }
        return all;
    };
    const std::string stateBefore = state();
    // Bounds are tried just outside the range: object 39 where 38 is accepted, camera 4 where the
    // scene ends at 3, port 65536 where 16 bits end at 65535. A camera given with $on is cut at
    // the top, yet -1 is refused there too.
    const std::string lines[] = {
        // Unknown words.
        "", "Scale object 2", "scale camera 2", "enumerate camera", "enumerate sequence next_sub", "set info $transfer",
        "get nothing", "get light", "set light $none 1", "save x picture x.tif",
        // Exactly one blank before a key.
        "get stream  $from", "get stream $from ",
        // Missing numbers or names.
        "pick object 100", "scale object x", "translate object 1 2", "rotate object 0 0 1 a", "scale object nan",
        "tag 1 3 Hi\t0 1 10 1 0 0 1", "tag 1 3 Hi 0 1 10 1 0 0 1 0", "tag", "save x measurements",
        // Out of range.
        "set object 39", "set object -1", "set camera 4", "set camera -1", "set camera $on -1", "set handle 1",
        "set handle -1", "set stream $scene 10", "set steering $scene -1", "set steering $parameter 10",
        "set collaboration $client_port 65536", "tag 1 8 Hi\t0 1 10 1 0 0 1 0", "tag 0 -1 Hi\t0 1 10 1 0 0 1 0",
        // Too long.
        "scale object 2" + std::string(1278, ' '), "set light $enabled 0" + std::string(1022, ' '),
        "save " + std::string(256, 'x') + " measurements log.txt",
        "set collaboration $client_host " + std::string(128, 'h'),
        // Not in this state.
        "play stream", "pause stream", "reset stream", "set device $spacemouse 0"};
    for (const std::string& line : lines) EXPECT_EQ(run(line), Answer{-1}) << line;
    // Two refusals have codes of their own: 1 for stopping a stream when there is none, and -2 for
    // saving a session.
    EXPECT_EQ(run("stop stream"), Answer{1});
    EXPECT_EQ(run("save x session a.kss"), Answer{-2});
    EXPECT_EQ(state(), stateBefore);
    EXPECT_EQ(plugin.picture(), before);
    EXPECT_THAT(requests, testing::IsEmpty());
}

TEST_F(Commands, ActOnTheChosenInstanceAndThenOnTheFirstThatIsLeft) {
    EXPECT_EQ(run("get camera"), Answer{1});
    Plugin &first = create(), &second = create(), &third = create();
    // Handles count the living instances from 0. Object 11 goes to the second and 12 to the third;
    // once the first is destroyed the third becomes handle 1 and stays chosen. When the third goes
    // as well, the choice falls back to handle 0, which holds 11.
    runAll({"set object 10", "set handle 1", "set object 11", "set handle 2", "set object 12"});
    EXPECT_EQ(get("handle"), "2");
    destroy(first);
    EXPECT_EQ(get("handle") + " " + get("object"), "1 12");
    destroy(third);
    EXPECT_EQ(get("handle") + " " + get("object"), "0 11");

    // This one has never had a window.
    runAll({"pick object 1 1", "play camera", "get info $renderer", "set stream $fps 0"});
    // Calls the exported function directly, since null pointers cannot be passed through the line
    // helpers. A null command or null arguments give -1, but null in the last two places is
    // accepted.
    CommandExport* zovacRun = module().symbol<CommandExport>("ZOVACRun");
    EXPECT_EQ(zovacRun(nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(zovacRun(nullptr, "get", nullptr, nullptr), -1);
    EXPECT_EQ(zovacRun(nullptr, "get", "object", nullptr), 0);
    destroy(second);
    EXPECT_EQ(run("get camera"), Answer{1});
}

TEST_F(Commands, FromAnotherThreadRunOnTheWindowThread) {
    DWORD statusThread = 0;
    host.showStatus = [&](const std::string&) { statusThread = GetCurrentThreadId(); };
    showCubes();
    // Loading the scene may have set a status text already, so only one that comes after this
    // counts.
    statusThread = 0;
    auto answer = std::async(std::launch::async, [&] {
        run("get info $renderer");
        return run("get view $width");
    });
    // The commands have to run on this thread, so it must keep serving them while it waits;
    // calling get() at once would block it and the other thread for good.
    ASSERT_TRUE(WaitUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(answer.get(), (Answer{0, "35.000000"}));
    EXPECT_EQ(statusThread, GetCurrentThreadId());
}

using ViewerCommands = CommandTest;

TEST_F(ViewerCommands, RunOnTheLoadedSceneAndPrintTheirAnswers) {
    WriteText("cubes.qsf", CubesAndCameras());
    // The file name is the rest of the line, blank included, so the measurements end up in "my
    // log.txt".
    const ViewerProcess viewer(
        R"(--command "set camera 3" --command "save x measurements my log.txt" --command "get camera" --exit cubes.qsf)");
    EXPECT_EQ(viewer.waitForExit(), 0u) << viewer.output();
    EXPECT_THAT(viewer.output(), testing::ContainsRegex("Command: get camera\\s+Result: 0\\s+Reply: 3"));
    EXPECT_THAT(ReadText("my log.txt"), testing::StartsWith("0 0 "));
}

TEST_F(ViewerCommands, EndWithAFailureAtTheFirstThatIsRefused) {
    WriteText("cubes.qsf", CubesAndCameras());
    // The scene's last camera is 3, so the first command is refused, and the second must not even
    // be printed.
    const ViewerProcess viewer(R"(--command "set camera 4" --command "get camera" --exit cubes.qsf)");
    EXPECT_EQ(viewer.waitForExit(), 1u);
    EXPECT_THAT(viewer.output(), AllOf(HasSubstr("Result: -1"), Not(HasSubstr("get camera"))));
}

}  // namespace
}  // namespace korvala::test
