// The viewer as a user starts it, in a process of its own.

#include "support/viewer.h"

#include <thread>

#include "instance/text.h"
#include "platform/socket.h"
#include "scene_writer/scene_writer.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using namespace testing;

TEST(Viewer, SaysInOneLineWhatItCannotOpen) {
    // The file exists but is empty, so this case fails on the contents, and missing.qsf on the
    // file itself.
    WriteText("notes.txt", "");
    for (const char* arguments : {"missing.qsf", "notes.txt", "http://127.0.0.1:1/a.qsf", "--unknown"}) {
        ViewerProcess viewer(arguments);
        // The matcher needs an exit code to be there, so the viewer must end by itself, and with
        // something other than 0.
        EXPECT_THAT(viewer.waitForExit(), Optional(Gt(0u))) << arguments;
        EXPECT_THAT(viewer.output(), AllOf(StartsWith("korvala-viewer: "), HasSubstr(arguments)));
        EXPECT_EQ(std::ranges::count(viewer.output(), '\n'), 1) << viewer.output();
    }
}

TEST(Viewer, RunsNoCommandOnAWebDocumentThatBreaksOff) {
    constexpr uint32_t kPollMs = 20, kPatienceMs = 10'000;
    const Socket listener = OpenTcpSocket();
    // Port 0 lets the system pick a free one, which LocalEndpoint then reads back for the URL.
    ASSERT_TRUE(Bind(listener, {*ParseDottedAddress("127.0.0.1"), 0}) && Listen(listener, 1));
    const std::string url = Format("http://127.0.0.1:%d/a.qsf", LocalEndpoint(listener).port);
    const std::string scene = SceneWriter().header().cube({2, 2, 2}).bytes();

    for (const size_t missing : {0, 100}) {
        // Declared before the viewer and so destroyed after it: the server answers for as long as
        // the viewer runs, then is told to stop and joined before missing goes out of scope. The
        // poll of 20 ms is what lets it notice the stop.
        const std::jthread webServer([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                if (WaitUntilReadable(listener, kPollMs) != WaitResult::Ready) continue;
                const Socket client = Accept(listener);
                std::byte request[4096];
                WaitUntilReadable(client, kPatienceMs);
                Receive(client, request);
                // With missing at 100 the header promises 100 bytes more than are sent. The client
                // socket then closes at the end of the loop body, and the document breaks off.
                const std::string header =
                    Format("HTTP/1.0 200 OK\r\nContent-Length: %zu\r\n\r\n", scene.size() + missing);
                SendAll(client, header + scene, kPatienceMs);
            }
        });
        const ViewerProcess viewer(R"(--command "get camera" --exit )" + url);
        EXPECT_THAT(viewer.waitForExit(), Optional(missing ? 1u : 0u)) << viewer.output();
        EXPECT_EQ(Contains(viewer.output(), "Broken off: " + url), missing != 0) << viewer.output();
        for (const char* line : {"Result: 0", "Loaded: "})
            EXPECT_EQ(Contains(viewer.output(), line), missing == 0) << line;
    }
}

TEST(Viewer, ShowsAFileWithItsParametersAndFollowsItsLink) {
    SceneWriter first, second;
    first.header().texture("missing.png").material(Glowing({1, 0, 0}));
    // Relative to the folder of first.qsf, so the link leads out of "my scenes" to the second.qsf
    // beside it.
    first.beginAnchor("../second.qsf").cube({2, 2, 2}).endAnchor();
    second.header().material(Glowing({0, 1, 0})).cube({2, 2, 2});
    WriteText("my scenes/first.qsf", first.bytes());
    WriteText("second.qsf", second.bytes());

    ViewerProcess viewer(R"(--unattended "my scenes/first.qsf" WIDTH=300 HEIGHT=200 BGCOLOR=#0000FF NAVIGATION=PICK)");
    ASSERT_TRUE(viewer.waitForOutput("Loaded: ")) << viewer.output();
    EXPECT_THAT(viewer.output(), HasSubstr("Message: Korvala: URL not found:"));
    const Picture picture = Capture(viewer.view());
    EXPECT_EQ(picture.width, 300);
    EXPECT_EQ(picture.height, 200);
    EXPECT_EQ(picture.center(), kRed);
    EXPECT_EQ(picture.pixel(0, 0), kBlue);
    EXPECT_EQ(picture.pixel(299, 199), kBlue);

    // The middle of the 300 by 200 view, where the red cube was just seen. Down and up at one
    // point make a click and not a drag.
    PostMessageA(viewer.view(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 100));
    PostMessageA(viewer.view(), WM_LBUTTONUP, 0, MAKELPARAM(150, 100));
    ASSERT_TRUE(viewer.waitForOutput("second.qsf")) << viewer.output();
    EXPECT_EQ(Capture(viewer.view()).center(), kGreen);

    RECT frame;
    GetWindowRect(viewer.window(), &frame);
    // MoveWindow takes the outer size. The borders stay as they are, so the 200 and 100 added go
    // to the view, which grows from 300 by 200 to 500 by 300.
    MoveWindow(viewer.window(), 0, 0, frame.right - frame.left + 200, frame.bottom - frame.top + 100, TRUE);
    EXPECT_TRUE(WaitUntil([&] {
        const Picture resized = Capture(viewer.view());
        return resized.width == 500 && resized.height == 300 && resized.center() == kGreen;
    }));

    PostMessageA(viewer.window(), WM_CLOSE, 0, 0);
    EXPECT_THAT(viewer.waitForExit(), Optional(0u)) << viewer.output();
}

}  // namespace
}  // namespace korvala::test
