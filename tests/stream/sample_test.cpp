// The streamed sample, played by the stand-in server.

#include "stream/steering.h"
#include "stream/stream_test.h"
#include "support/input.h"
#include "support/process.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;

// Each test gets a server process of its own at a fresh loopback address, which open() writes into
// the sample's description before showing it.
class StreamedSample : public StreamTest {
protected:
    // Paused at its first frame.
    Plugin& open() {
        // The server has to listen before the description arrives, or the plug-in's connection
        // would find nobody.
        EXPECT_TRUE(process.waitForOutput("Listening"));
        std::string description = ReadText("samples/fountain.qsfs");
        const std::string_view usualHost = "127.0.0.1";
        // If the sample no longer named this host, find would give npos and replace would throw.
        description.replace(description.find(usualHost), usualHost.size(), address);
        Plugin& plugin = show(description, {}, kStreamedMime);
        EXPECT_TRUE(Reaches(plugin, SessionState::Paused));
        return plugin;
    }

    // Declared before process, whose command line is built from it.
    const std::string address = FreshLoopbackAddress();
    const Process process{"korvala-stream-server.exe " + address};
};

TEST_F(StreamedSample, PlaysPausesAndResumesWithPAndStopsFromTheMenu) {
    Plugin& plugin = open();
    const StreamScene& scene = ClientOf(plugin).scenes[0];
    const Picture first = plugin.picture();

    TypeKey(plugin.view(), 'P');
    ASSERT_TRUE(WaitUntil([&] { return scene.sceneTime > 1; }));
    TypeKey(plugin.view(), 'P');
    ASSERT_TRUE(Reaches(plugin, SessionState::Paused));
    EXPECT_GT(plugin.picture().differences(first), 100);
    // A copy, since scene refers to the live state, which goes on changing after the resume.
    const int pausedAt = scene.currentFrame;

    TypeKey(plugin.view(), 'P');
    ASSERT_TRUE(Reaches(plugin, SessionState::Playing));
    ASSERT_TRUE(WaitUntil([&] { return scene.firstFrameSeen; }));
    EXPECT_GE(scene.currentFrame, pausedAt);

    EXPECT_TRUE(menu(plugin).at({"Sequence", "Play Stream"}).checked);
    choose(plugin, {"Sequence", "Play Stream"});
    EXPECT_TRUE(Reaches(plugin, SessionState::Idle));
}

TEST_F(StreamedSample, IsSteeredByGuiLines) {
    Plugin& plugin = open();
    const auto& gui = ClientOf(plugin).gui;
    ASSERT_EQ(ClientOf(plugin).guiCount, 4);
    EXPECT_EQ(gui[3].name, "suspended");

    // The test's own copy of the function will do: it needs nothing but the instance.
    EXPECT_EQ(SendGuiLine(&plugin.state(), 0, 77.9), "gui: 0,1,77\r\n");
    EXPECT_EQ(SendGuiLine(&plugin.state(), 1, 12.5), "gui: 1,2,12.5\r\n");
    // Rounded here, whereas index 0 above had its fraction cut off: 77.9 went out as 77.
    EXPECT_EQ(SendGuiLine(&plugin.state(), 2, 0.123456789), "gui: 2,3,0.123457\r\n");
    // Valid indices end at kMaxGuiParameters - 1; this one yields no line at all.
    EXPECT_EQ(SendGuiLine(&plugin.state(), kMaxGuiParameters, 1), "");

    // A pause fetches the server's values.
    plugin.command(Command::PlayStream);
    ASSERT_TRUE(WaitUntil([&] { return ClientOf(plugin).scenes[0].firstFrameSeen; }));
    plugin.command(Command::PauseStream);
    // These match what the lines carried: 77, not the 77.9 that was passed in.
    EXPECT_THAT((std::array{gui[0].value, gui[1].value, gui[2].value}), ElementsAre(77, 12.5, 0.123457));
}

}  // namespace
}  // namespace korvala::test
