/*
 * Steers a stream from a raw peer that acts as the instance's server, with a scripted server as
 * the source of the stream. The fixture brings the session to Playing before the peer is attached,
 * so its tests begin with a running stream. The last test uses a source that has gone away, to
 * look at how failures are reported.
 */
#include "instance/commands.h"
#include "remote/fixture.h"
#include "support/scripted_server.h"

namespace korvala::test {
namespace {

class RemoteStreams : public RemoteTest {
protected:
    void SetUp() override {
        plugin = &show(Description({source.scene()}), {}, kStreamedMime);
        ASSERT_TRUE(reaches(SessionState::Playing));
        peer.emplace(serveRaw(*plugin, kPort));
    }
    // While the streaming server is still there to answer.
    void TearDown() override { unload(); }

    StreamClientState& client() { return plugin->state().streamClient; }
    bool reaches(SessionState state) {
        return WaitUntil([&] { return client().sessionState == state; });
    }

    ScriptedServer source;
    Plugin* plugin = nullptr;
    std::optional<RawPeer> peer;
};

TEST_F(RemoteStreams, APeerDrivesTheSession) {
    peer->send(Message{23, Floats({7})});
    // Sent after the play, so once the session has paused the play has been handled, and a
    // startTime of 0 shows that it was ignored.
    peer->send(Message{25});
    ASSERT_TRUE(reaches(SessionState::Paused));
    EXPECT_EQ(client().startTime, 0) << "play while playing";

    peer->send(Message{27, Ints({0, 20})});
    peer->send(Message{23, Floats({2.5f})});
    ASSERT_TRUE(reaches(SessionState::Playing));
    // 2.5 seconds at the 20 frames per second set just before make frame 50.
    EXPECT_EQ(client().scenes[0].currentFrame, 50);
    EXPECT_EQ(client().duration, client().scenes[0].frameCount / 20.0f);

    peer->send(Message{32, Ints({77})});
    peer->send(Message{26, Ints({0})});
    EXPECT_TRUE(source.waitFor("SET_PARAMETER", 2));
    EXPECT_EQ(client().scenes[0].currentFrame, 77);

    peer->send(Message{24});
    EXPECT_TRUE(reaches(SessionState::Idle));
}

TEST_F(RemoteStreams, ThePeersPlayFromWhereWeDo) {
    plugin->command(Command::ToggleStream);
    EXPECT_EQ(peer->next().code, 24);
    client().scenes[0].sceneTime = 1.5f;
    plugin->command(Command::ToggleStream);
    EXPECT_EQ(peer->next().payload, Floats({1.5f}));
}

TEST_F(RemoteStreams, TheInstanceMayBeDestroyedUnderTheBoxOfAReceipt) {
    source.replyOnce("PAUSE", "RTSP/1.0 500 Broken\r\n\r\n");
    // The box opens while message 25 is being handled, and the instance is gone when it closes.
    // Message 23 is in the same write, and the single SETUP below shows that it started nothing
    // anew.
    prompts.insideBox = [&] { destroy(*plugin); };
    Bytes batch = Message{25}.bytes();
    for (const uint8_t byte : Message{23, Floats({0})}.bytes()) batch.push_back(byte);
    peer->send(batch);

    EXPECT_THAT(prompts.takeBox().text, testing::HasSubstr("Broken"));
    EXPECT_TRUE(peer->waitForClose());
    EXPECT_EQ(std::ranges::count(source.methods(), "SETUP"), 1);
}

using RemoteFailures = RemoteTest;

TEST_F(RemoteFailures, APeerRaisesOneBoxForEachKindOfFailureAndTheStatusLineTellsTheRest) {
    constexpr int kPlays = 20;
    std::string scene;
    {
        // Ends with the block, before the page is shown, so that the scene's address leads to no
        // server.
        const ScriptedServer gone;
        scene = gone.scene();
    }
    Plugin& plugin = show(Description({scene}), {}, kStreamedMime);
    plugin.settle();
    prompts.takeBoxes();  // of the page's own start
    RawPeer upstream = serveRaw(plugin, kPort);
    const size_t statusesBefore = statuses.size();
    for (int play = 0; play < kPlays; ++play) upstream.send(Message{23, Floats({0})});
    ASSERT_TRUE(sync(plugin, upstream));

    const std::vector<MessageBoxText> boxes = prompts.takeBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_LE(boxes.size(), 2u);
    const std::string told = boxes.back().text;
    // The boxes are limited, the status line is not: the 20 plays leave the text there 20 times.
    EXPECT_EQ(std::count(statuses.begin() + statusesBefore, statuses.end(), told), kPlays) << told;

    // A failure of the user's own is shown as ever.
    plugin.command(Command::ToggleStream);
    EXPECT_THAT(prompts.takeBoxes(), testing::Contains(testing::Field(&MessageBoxText::text, told)));
}

}  // namespace
}  // namespace korvala::test
