/*
 * Checks what an instance tells its peers and how it treats the messages they send. Raw sockets
 * join a server as clients or stand in for the server an instance connects to, and the tests
 * compare the messages they receive or the instance's state. When a client joins, the view also
 * goes to the peers already there, so these read through code 28 before a test looks at their next
 * message. sync closes a series with its marker, code 30, which is relayed too and so turns up at
 * other peers.
 */
#include <limits>

#include "instance/commands.h"
#include "remote/fixture.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using I = PluginInstance;
using Content = std::pair<int, Bytes>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

std::vector<Content> Contents(const std::vector<Message>& messages) {
    std::vector<Content> contents;
    for (const Message& message : messages) contents.emplace_back(message.code, message.payload);
    return contents;
}

using RemoteMessages = RemoteTest;

TEST_F(RemoteMessages, ANewcomerIsSentTheWholeView) {
    // With maxTool 1 the view below has two blocks of moves, one for object 0 and one for object
    // 1.
    configure("maxTool: 1\n");
    Plugin& plugin = server(kPort, WithCameras(3));
    for (const char* line :
         {"set camera 3", "set camera $interpolate 1", "set light $head_intensity 70", "set object 1",
          "rotate object 1 0 0 0 z", "scale object 0.5", "set object 0", "translate object 1 2 3",
          "rotate camera 0 1 0 0", "rotate focal 0 0 1 0", "set stream $complexity 1", "set stream $force_speed 0"}) {
        ASSERT_EQ(run(plugin, line).result, 0) << line;
    }
    plugin.settle();

    const Content camera{2, Floats({0, 1, 0, 0})}, focal{3, Floats({0, 0, 1, 0})};
    // Order counts here. The URL comes first, so a client can leave before it takes anything else,
    // and 28 comes last as the end mark. In codes 1, 4 and 5 the last number is the object: 0.5f,
    // 1 scales object 1 by a half.
    const Content view[] = {
        {20, Text(UrlOf("scene.qsf"))},
        {18, Ints({0})},
        {19, Ints({1})},
        {10, Ints({3})},
        {11, Ints({1})},
        {12, Ints({1})},
        {13, Ints({70})},
        {14, Ints({1})},
        {15, Ints({100})},
        {16, Ints({1})},
        {17, Ints({20})},
        {29, Ints({1})},
        {30, Ints({100})},
        {21, Ints({0})},
        {22, Ints({50})},
        {1, Floats({0, 0, 0, 1, 0})},
        {4, Floats({1, 2, 3, 0})},
        {5, Floats({1, 0})},
        camera,
        focal,
        {1, Floats({1, 0, 0, 0, 1})},
        {4, Floats({0, 0, 0, 1})},
        {5, Floats({0.5f, 1})},
        camera,
        focal,
        {26, Ints({1})},
        {28, Ints({0})},
    };
    EXPECT_THAT(Contents(RawPeer::ConnectTo(kPort).readThrough(28)), ElementsAreArray(view));
}

TEST_F(RemoteMessages, TheHeaderNamesTheSenderAndCounts) {
    Plugin& plugin = server(9090);
    RawPeer client = RawPeer::ConnectTo(9090);
    // Numbering starts at 0, so the count of messages in the view is the number of the next one.
    // The expected bytes hold it in one byte, which needs a view of fewer than 256 messages.
    const auto sequence = static_cast<uint8_t>(client.readThrough(28).size());
    plugin.command(Command::PreviousCamera);
    // 0x23, 0x82 is port 9090. The address before it is 0 on the way to a client of this server,
    // and the length after it is 0 for want of a payload.
    EXPECT_THAT(client.read(kHeaderSize), ElementsAre(1, 9, 5, 0, 0, 0, 0, 0, 0x23, 0x82, 0, 0, 0, 0, 0, sequence));

    RawPeer upstream = serveRaw(plugin, kPort);
    plugin.command(Command::PreviousCamera);
    // The numbering runs on across connections, so this is one more than the client's last
    // message, and connecting by itself sent nothing. The origin carries the port the instance
    // serves on, not that of this connection.
    EXPECT_EQ(upstream.next(), (Message{9, {}, 5, {kLoopback, 9090}, sequence + 1u}));

    plugin.command(Command::ToggleServer);
    plugin.command(Command::PreviousCamera);
    // With its server off, the instance names its own end of this connection instead.
    EXPECT_EQ(upstream.next().origin, PeerEndpoint(upstream.socket()));
}

TEST_F(RemoteMessages, CommandsAreToldToThePeers) {
    Plugin& plugin = server(kPort, WithCameras(3));
    // The default camera, which is this scene's first, whether or not it has been painted yet.
    ASSERT_EQ(run(plugin, "set camera 0").result, 0);
    RawPeer peer = joinRaw();

    // The cases share one instance and run in order, each from the state the last one left. From
    // camera 1, shown as the default, the first two step to 2 and 3. The third goes past the end
    // to the default camera, and message 10 then names the camera that stands for it, 1.
    const std::pair<Command, std::vector<Content>> cases[] = {
        {Command::NextCamera, {{7, {}}}},
        {Command::NextSubCamera, {{8, {}}}},
        {Command::NextCamera, {{7, {}}, {10, Ints({1})}}},
        {Command::PreviousCamera, {{9, {}}}},
        {Command::FirstCamera + 1, {{10, Ints({2})}}},
        {Command::Lighting, {{11, Ints({0})}}},
        {Command::HeadLight, {{12, Ints({0})}}},
        {Command::SceneLight, {{14, Ints({0})}}},
        {Command::AmbientLight, {{16, Ints({0})}}},
        {Command::SpecularLight, {{29, Ints({0})}}},
        {Command::LoopCameras, {{18, Ints({1})}}},
        {Command::InterpolateCameras, {{19, Ints({1})}}},
        {Command::PauseStream, {{25, {}}}},
        {Command::StopStream, {{24, {}}}},
        {Command::PlayStream, {{23, Floats({0})}}},
        // The paint that follows sends the moves that were undone.
        {Command::Home,
         {{6, {}},
          {1, Floats({0, 0, 0, 1, 0})},
          {2, Floats({0, 0, 0, 1})},
          {3, Floats({0, 0, 0, 1})},
          {4, Floats({0, 0, 0, 0})},
          {5, Floats({1, 0})}}},
        {Command::ReplayCameras, {{8, {}}}},
    };
    for (const auto& [command, expected] : cases) {
        plugin.command(command);
        // Reading stops at the last expected code, so a surplus message fails this case if it
        // comes before that code and the next case if it comes after.
        ASSERT_EQ(Contents(peer.readThrough(expected.back().first)), expected) << static_cast<int>(command);
    }
}

TEST_F(RemoteMessages, OptionsAreApplied) {
    Plugin& plugin = server();
    RawPeer peer = joinRaw();
    const std::pair<int, int I::*> cases[] = {
        {11, &I::lighting},
        {12, &I::headLight},
        {13, &I::headLightIntensity},
        {14, &I::sceneLight},
        {15, &I::sceneLightIntensity},
        {16, &I::ambientLight},
        {17, &I::ambientLightIntensity},
        {18, &I::loopCameras},
        {19, &I::interpolate},
        {21, &I::background},
        {22, &I::backgroundIntensity},
        {29, &I::specularLight},
    };
    // The code serves as the value, so a number that landed in the wrong option would show.
    for (const auto& [code, option] : cases) peer.send(Message{code, Ints({code})});
    peer.send(Message{26, Ints({26})});
    // A negative number, to check the sign: -28 travels as FF FF FF E4.
    peer.send(Message{28, Ints({-28})});
    ASSERT_TRUE(sync(plugin, peer));

    for (const auto& [code, option] : cases) EXPECT_EQ(plugin.state().*option, code);
    EXPECT_EQ(plugin.state().streamClient.reduceComplexity, 26);
    EXPECT_EQ(plugin.state().streamClient.forceSpeed, -28);
}

TEST_F(RemoteMessages, MovesAreAppliedAndNotSentBack) {
    // The page sets the scene spinning, and a peer's move stops it.
    Plugin& plugin = show({}, {{"CSCW"}, {"OWNPORT", std::to_string(kPort)}, {"QUATANIMATE", "0 0.01 0 1"}});
    I& state = plugin.state();
    ASSERT_TRUE(WaitUntil([&] { return state.remoteState.serverActive; }));
    RawPeer peer = joinRaw();
    ASSERT_TRUE(state.spinObject);
    // The object number comes as a float and is cut to 38, not rounded to 39.
    peer.send(Message{1, Floats({1, 0, 0, 0, 38.9f})});
    peer.send(Message{2, Floats({0, 1, 0, 0})});
    peer.send(Message{3, Floats({0, 0, 1, 0})});
    peer.send(Message{4, Floats({1, 2, 3, 0})});
    peer.send(Message{5, Floats({2, 7})});
    ASSERT_TRUE(sync(plugin, peer));

    EXPECT_EQ(state.objectRotation[38].orientation, (Quat{1, 0, 0, 0}));
    EXPECT_EQ(state.objectRotation[38].matrix[5], -1);
    EXPECT_EQ(state.cameraRotation[0].orientation, (Quat{0, 1, 0, 0}));
    EXPECT_EQ(state.focalRotation[0].orientation, (Quat{0, 0, 1, 0}));
    EXPECT_EQ(state.objectTranslation[0].offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(state.objectScale[7].scale, 2);
    ASSERT_FALSE(state.spinObject);

    // Moves are told when painting, so the paint must be over first. An echo would then stand
    // before code 11 and make the count more than 1.
    plugin.settle();
    plugin.command(Command::Lighting);
    EXPECT_EQ(peer.readThrough(11).size(), 1u);
}

TEST_F(RemoteMessages, CamerasAreSteppedAndRedrawn) {
    Plugin& plugin = server(kPort, WithCameras(3));
    I& state = plugin.state();
    RawPeer peer = joinRaw();

    const struct {
        int from;
        Message message;
        int to;
    } cases[] = {
        // From the last camera the message leads to the default camera, which is the scene's first.
        {1, {7}, 2}, {3, {7}, 1}, {1, {8}, 2}, {3, {8}, 1}, {2, {9}, 1}, {1, {9}, 3}, {1, {10, Ints({3})}, 3},
        {2, {6}, 1},
    };
    for (const auto& [from, message, to] : cases) {
        ASSERT_EQ(run(plugin, "set camera " + std::to_string(from)).result, 0);
        // A paint still pending from the command line would make the check of paintTimerPending
        // below prove nothing.
        plugin.settle();
        peer.send(message);
        ASSERT_TRUE(WaitUntil([&] { return state.currentCamera != from; })) << message;
        EXPECT_EQ(state.currentCamera, to) << message;
        EXPECT_TRUE(state.paintTimerPending) << message;
    }
}

// A scene with cameras shows its first for the default one. A step that comes right after the default camera was
// chosen, before any paint, must start from the camera shown, or the peers that painted in between go elsewhere.
TEST_F(RemoteMessages, AStepRightAfterTheDefaultCameraStartsFromTheOneShown) {
    Plugin& plugin = server(kPort, WithCameras(3));
    I& state = plugin.state();
    RawPeer peer = joinRaw();

    // From camera 3 the first 7 leads to the default camera, shown as 1, and the second from 1 to
    // 2. In the last case 6 leads to the default and 9 steps back from 1, past the start, to 3.
    const struct {
        int from;
        std::vector<int> codes;
        int to;
    } cases[] = {
        {3, {7, 7}, 2},
        {2, {6, 7}, 2},
        {2, {6, 8}, 2},
        {2, {6, 9}, 3},
    };
    for (const auto& [from, codes, to] : cases) {
        ASSERT_EQ(run(plugin, "set camera " + std::to_string(from)).result, 0);
        plugin.settle();
        // One write, which the instance reads and applies at once, with no paint between the messages.
        Bytes burst;
        for (uint32_t sequence = 0; sequence < codes.size(); ++sequence) {
            const Bytes bytes = Message{.code = codes[sequence], .sequence = sequence}.bytes();
            burst.insert(burst.end(), bytes.begin(), bytes.end());
        }
        peer.send(burst);
        ASSERT_TRUE(sync(plugin, peer));
        EXPECT_EQ(state.currentCamera, to) << testing::PrintToString(codes);
    }
}

TEST_F(RemoteMessages, NonsenseIsRelayedButChangesNothing) {
    Plugin& plugin = server(kPort, WithCameras(3));
    I& state = plugin.state();
    ASSERT_EQ(run(plugin, "set camera 2").result, 0);
    plugin.settle();  // The camera's paint tells its changes to whoever is there: nobody yet.
    RawPeer listener = joinRaw();
    RawPeer peer = joinRaw();
    listener.readThrough(28);
    // A spin would paint, and this test counts paints: the flag alone stands for one, which nonsense must not stop.
    state.spinFocal = true;
    ASSERT_EQ(run(plugin, "reset measurements").result, 0);

    // Object number 38 is accepted elsewhere, so 39 is one too many, and with three cameras so is
    // 4. 3e38 and NaN have to be refused while still floats, since converting them to int is
    // undefined. Three bytes are short of an int, and the first text lacks its final zero.
    const Message cases[] = {
        {0},
        {33, Ints({1})},
        {255, Bytes(1008, 0xFF)},
        {1, Floats({1, 0, 0, 0})},
        {1, Floats({1, 0, 0, 0, 39})},
        {1, Floats({1, 0, 0, 0, -1})},
        {1, Floats({1, 0, 0, 0, kNaN})},
        {2, Floats({kInfinity, 0, 0, 0})},
        {4, Floats({1, 1, 1, 3e38f})},
        {5, Floats({kNaN, 0})},
        {10, Ints({4})},
        {10, Ints({-1})},
        {11, {0, 0, 0}},
        {23, Floats({kNaN})},
        {27, Ints({10, 5})},
        {27, Ints({-1, 5})},
        {31, ToBytes("0 0 0 10 0 0 1 0 0 endless")},
        {31, Text("8 0 0 10 0 0 1 0 0 no such slot")},
        {31, Text("0 0 0 10")},
    };
    for (const Message& message : cases) {
        peer.send(message);
        // The relayed copy differs in its hops alone, 4 for 5. Waiting for it also keeps the cases
        // apart.
        EXPECT_EQ(listener.next(), (Message{message.code, message.payload, 4}));
    }
    // The intensity of a background that is off asks for no redraw either.
    peer.send(Message{22, Ints({7})});
    // This last message stands in for sync, whose marker would change a light while the test
    // checks that nothing asks for a paint.
    ASSERT_TRUE(WaitUntil([&] { return state.backgroundIntensity == 7; }));

    EXPECT_FALSE(state.paintTimerPending);
    EXPECT_EQ(state.measurementCount, 0);
    EXPECT_TRUE(state.spinFocal);
    EXPECT_EQ(state.currentCamera, 2);
    EXPECT_EQ(state.lighting, 1);
    EXPECT_EQ(state.objectRotation[0].orientation, Quat());
    EXPECT_EQ(state.cameraRotation[0].orientation, Quat());
    EXPECT_EQ(state.objectScale[0].scale, 1);
    EXPECT_EQ(state.streamClient.startTime, 0);
}

TEST_F(RemoteMessages, SpentAndOwnMessagesAreDroppedWithTheirPayload) {
    Plugin& plugin = server();
    RawPeer upstream = serveRaw(plugin, kPort + 1);
    RawPeer peer = joinRaw();
    upstream.readThrough(28);

    // No hops left, then the instance's own two origins: as a server and as the client of
    // upstream.
    peer.send(Message{13, Ints({1}), 0});
    peer.send(Message{13, Ints({2}), 5, {kLoopback, kPort}});
    peer.send(Message{13, Ints({3}), 5, PeerEndpoint(upstream.socket())});
    // Another machine's server that has our port number, on its last hop.
    peer.send(Message{15, Ints({4}), 1, {0, kPort}});
    ASSERT_TRUE(sync(plugin, peer));

    // The next message upstream is the fourth, so the three before it were not passed on and their
    // payloads were not taken for headers.
    EXPECT_EQ(upstream.next(), (Message{15, Ints({4}), 0, {0, kPort}}));
    EXPECT_EQ(plugin.state().headLightIntensity, 100);
    EXPECT_EQ(plugin.state().sceneLightIntensity, 4);
}

TEST_F(RemoteMessages, AHopCountAboveOurOwnIsLoweredToIt) {
    server();
    RawPeer listener = joinRaw();
    RawPeer peer = joinRaw();
    listener.readThrough(28);
    for (const int hops : {255, 6, 5, 1}) {
        peer.send(Message{33, {}, hops});
        EXPECT_EQ(listener.next().hops, std::min(hops, 5) - 1) << hops;
    }
}

TEST_F(RemoteMessages, MayArriveAByteAtATime) {
    Plugin& plugin = server();
    RawPeer other = joinRaw();
    RawPeer peer = joinRaw();
    for (const uint8_t byte : Message{5, Floats({3, 0})}.bytes()) {
        peer.send(Bytes{byte});
        // A marker from the other peer has to get through while this message is incomplete. It
        // says nothing of the last byte, which travels on another connection, hence the wait
        // below.
        ASSERT_TRUE(sync(plugin, other));
    }
    EXPECT_TRUE(WaitUntil([&] { return plugin.state().objectScale[0].scale == 3; }));
}

TEST_F(RemoteMessages, AUrlGoesOnlyFromAServerToItsClients) {
    Plugin& plugin = server();
    RawPeer upstream = serveRaw(plugin, kPort + 1);
    RawPeer client = joinRaw();
    // The view for a server starts at 18: the URL, code 20, is left out.
    EXPECT_EQ(upstream.readThrough(28).front().code, 18);
    RawPeer hostile = joinRaw();
    upstream.readThrough(28);
    client.readThrough(28);

    hostile.send(Message{20, Text("elsewhere")});
    ASSERT_TRUE(sync(plugin, hostile));
    // 30 is the marker from sync. Coming next, it shows that the URL was not passed on.
    EXPECT_EQ(upstream.next().code, 30);
    EXPECT_EQ(client.next().code, 30);
    upstream.send(Message{20, Text(UrlOf("scene.qsf"))});
    ASSERT_TRUE(sync(plugin, upstream));
    EXPECT_EQ(client.next().code, 20);
    EXPECT_TRUE(plugin.state().remoteState.connected);
}

TEST_F(RemoteMessages, AServerWithAnotherSceneIsLeftBeforeItsViewIsTaken) {
    Bytes greeting = Message{20, Text("elsewhere")}.bytes();
    // Both messages go in one write, so the intensity can already be in the instance's buffer when
    // the URL is refused, and has to be dropped with the connection.
    for (const uint8_t byte : Message{13, Ints({7})}.bytes()) greeting.push_back(byte);

    Plugin& plugin = server();
    RawPeer client = joinRaw();
    RawPeer upstream = serveRaw(plugin, kPort + 1);
    upstream.send(greeting);
    EXPECT_EQ(prompts.takeBox().text, "Remote Server has wrong URL. Disconnected.");
    EXPECT_TRUE(upstream.waitForClose());
    EXPECT_FALSE(plugin.state().remoteState.connected);
    EXPECT_EQ(plugin.state().headLightIntensity, 100);
    plugin.command(Command::Lighting);
    // The client is told the refused URL, but not the intensity that came after it.
    EXPECT_THAT(Contents(client.readThrough(11)), ElementsAre(Content{20, Text("elsewhere")}, Content{11, Ints({0})}));

    configure("checkRemoteURL: 0\n");
    Plugin& trusting = embed();
    RawPeer another = serveRaw(trusting, kPort + 2);
    another.send(greeting);
    EXPECT_TRUE(WaitUntil([&] { return trusting.state().headLightIntensity == 7; }));
}

}  // namespace
}  // namespace korvala::test
