/*
 * Sends stream commands while a server plays a scene, and compares the requests that reach the
 * server with those each command should cause.
 */
#include "stream/stream_test.h"
#include "support/command_line.h"

namespace korvala::test {
namespace {

using StreamLines = StreamTest;

TEST_F(StreamLines, DriveTheServer) {
    play({server.scene()});
    // The stream must be playing before the steps begin, or its opening requests would be counted
    // as theirs.
    ASSERT_TRUE(server.waitFor("PLAY"));
    struct Step {
        const char* line;
        int result;
        const char* methods;  // of the requests that it causes
        const char* text;     // in one of them
    };
    // Each row starts from the state the row before left. A start set while paused is sent only
    // with the next PLAY. Frames become seconds through the rate: frame 50 is at 5 s at first and
    // at 2 s with 25 frames a second, and frame 75 is then at 3 s.
    const Step steps[] = {
        {"play stream", -1, "", ""},
        {"pause stream", 0, "PAUSE GET_PARAMETER ", ""},
        {"pause stream", -1, "", ""},
        {"set stream $from 7", 0, "", ""},
        {"play stream", 0, "PLAY ", "npt=7-"},
        {"reset stream", 0, "PAUSE GET_PARAMETER PLAY ", "npt=0-"},
        {"set stream $frame 50", 0, "PAUSE GET_PARAMETER PLAY ", "npt=5-"},
        {"set stream $fps 25", 0, "PAUSE GET_PARAMETER SET_PARAMETER PLAY ", "npt=2-"},
        {"set stream $track_end 1", 0, "", ""},
        {"set stream $loop 1", 0, "SET_PARAMETER ", "autorepeat: 1\r\nsendmax: 1\r\ntrack_end: 1\r\n"},
        {"set stream $complexity 0", 0, "SET_PARAMETER ", "reduce_complexity: 0"},
        {"stop stream", 0, "TEARDOWN ", ""},
        {"set stream $frame 75", 0, "SETUP SET_PARAMETER GET_PARAMETER PLAY ", "npt=3-"},
    };
    for (const Step& step : steps) {
        // Only requests added after this count belong to the step.
        const size_t before = server.requests().size();
        EXPECT_EQ(RunLine(module(), step.line).result, step.result) << step.line;
        std::string methods, texts;
        for (size_t i = before; i < server.requests().size(); ++i) {
            methods += server.methods()[i] + " ";
            texts += server.requests()[i];
        }
        EXPECT_EQ(methods, step.methods) << step.line;
        EXPECT_THAT(texts, testing::HasSubstr(step.text)) << step.line;
    }

    // A bound is the slider's alone: the server would take it for a new value.
    RunLine(module(), "set steering $data_to 99");
    RunLine(module(), "set steering $data_value 12");
    // Received text must equal this one line, so the bound set before it sent nothing.
    EXPECT_TRUE(WaitUntil([&] { return server.received() == "gui: 0,1,12\r\n"; }));

    RunLine(module(), "pause stream");
    // A refusal by the server must reach both the command's result and the user.
    server.replyOnce("PLAY", "RTSP/1.0 500 Broken\r\n\r\n");
    EXPECT_EQ(RunLine(module(), "play stream").result, -1);
    EXPECT_THAT(prompts.takeBox().text, testing::HasSubstr("500 Broken"));
}

}  // namespace
}  // namespace korvala::test
