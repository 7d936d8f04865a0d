/*
 * Runs the remote server and client of real instances against raw sockets on the local machine,
 * from start and refusal through relaying to shutdown under load. A raw peer sends and reads
 * message bytes itself, while the instance's state, its status texts and its log show what the
 * module made of them. Connections are served while the test goes on, so most checks poll until
 * the state is reached instead of reading it once. Order matters throughout: peers take slots as
 * they join, and a test waits for a slot to be free before it counts on it again.
 */
#include <atomic>

#include "instance/commands.h"
#include "instance/scope_exit.h"
#include "remote/fixture.h"
#include "support/dialog.h"
#include "support/imports.h"

namespace korvala::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr uint32_t kSendMilliseconds = 30'000;

// Sends the same bytes over and over from a thread of its own, until it has done so that often or is cut off.
class Flood {
public:
    // The thread has its own copies of the bytes and the count but reaches the socket through this
    // object, so a Flood must stay where it was built. The peer is moved into its member before
    // the thread starts.
    Flood(RawPeer peer, Bytes bytes, int times) : peer_(std::move(peer)) {
        EXPECT_TRUE(StartThread(thread_, [=, this] {
            for (int round = 0; round < times; ++round) {
                if (!SendAll(peer_.socket(), std::as_bytes(std::span(bytes)), kSendMilliseconds)) break;
            }
        }));
    }
    // Blocks until the thread is done, while the socket member still exists. With a very large
    // count that happens when the connection is cut or a send fails, so whatever ends the
    // connection has to come before the end of the scope.
    ~Flood() { JoinThread(thread_); }

private:
    RawPeer peer_;
    Thread thread_;
};

// Moves the scene to x = 1, 2, ... count.
Bytes Moves(int count) {
    Bytes bytes;
    for (int step = 1; step <= count; ++step) {
        // Adding 0u makes the step unsigned, since braces allow no narrowing from int. The
        // sequence number equals x, so the first message has 1 for both.
        const Message move{.code = 4, .payload = Floats({static_cast<float>(step), 0, 0, 0}), .sequence = 0u + step};
        for (const uint8_t byte : move.bytes()) bytes.push_back(byte);
    }
    return bytes;
}

class LogPane {
public:
    explicit LogPane(Plugin& plugin) : dialog_(plugin, Command::InfosAndLogs) {}
    ~LogPane() { DestroyWindow(dialog_.window()); }

    std::string text() const { return dialog_.text(IDC_LOG_MESSAGES); }
    [[nodiscard]] bool shows(const std::string& line) const {
        // The colon before and the line break after make the text match a whole message and not a
        // part of a longer one. It polls, as a line may be added after the action that causes it
        // has returned.
        return WaitUntil([&] { return text().find(": " + line + "\r\n") != std::string::npos; });
    }

private:
    DialogProbe dialog_;
};

using RemoteConnections = RemoteTest;

TEST_F(RemoteConnections, ThePageDecidesWhetherAndWhereTheServerStarts) {
    configure("remoteOwnPort: 19999\n");
    // Both attributes are given, and NOCSCW wins although CSCW comes after it.
    Plugin& unasked = show(Bytes(), {{"NOCSCW"}, {"CSCW"}});
    Plugin& asked = show(Bytes(), {{"CSCW"}});
    ASSERT_TRUE(WaitUntil([&] { return asked.state().remoteState.serverActive; }));
    EXPECT_FALSE(unasked.state().remoteState.serverActive);
    EXPECT_THAT(statuses, Contains("Remote Server activated."));

    const RawPeer peer = joinRaw(19999);
    const RemoteState& remote = asked.state().remoteState;
    // The slot records the port at the peer's end of the connection, not the 19999 it connected
    // to.
    EXPECT_EQ(remote.slotPort[0], LocalEndpoint(peer.socket()).port);
    EXPECT_EQ(statuses.back(), "Remote Connection from host " + remote.slotHost[0] + " (127.0.0.1), port " +
                                   std::to_string(remote.slotPort[0]));
}

TEST_F(RemoteConnections, APortInUseIsRefusedAndFreeStraightAfterAStop) {
    Plugin& first = server();
    RawPeer peer = joinRaw();
    Plugin& second = show(Bytes(), {{"CSCW"}, {"OWNPORT", std::to_string(kPort)}});
    EXPECT_EQ(prompts.takeBox().text, "Could not start Remote Server. Address already in use.");
    EXPECT_FALSE(second.state().remoteState.serverActive);

    // The peer is still connected when the first server stops. The second must be able to take the
    // port at once, even so.
    first.command(Command::ToggleServer);
    EXPECT_EQ(statuses.back(), "Remote Server stopped.");
    second.command(Command::ToggleServer);
    EXPECT_TRUE(peer.waitForClose());
    peer = joinRaw();
    // Both instances use the same port number, so the counts show which of them accepted the new
    // peer.
    EXPECT_EQ(ClientCount(first), 0);
    EXPECT_EQ(ClientCount(second), 1);
}

TEST_F(RemoteConnections, FailedConnectsAreExplained) {
    Plugin& plugin = embed();
    connect(plugin, kPort, "nowhere.invalid");
    EXPECT_EQ(prompts.takeBox().text, "Remote Server nowhere.invalid unknown.");
    connect(plugin, 40000);
    EXPECT_EQ(prompts.takeBox().text, "Remote Server 127.0.0.1 refused connection at port 40000.");
    EXPECT_FALSE(plugin.state().remoteState.connected);
}

// Port 0 is stored, and keeps the server shut: see Values.OwnPort0KeepsTheServerShutOnEveryPathIn.
TEST_F(RemoteConnections, APortOutside0To65535IsIgnoredWhereverItComesFrom) {
    configure("remoteOwnPort: 65536\nremoteDestinationHost: a b c d\nremoteDestinationPort: 70000 0 19093 -1\n");
    Plugin& plugin = embed({{"OWNPORT", "70000"}});
    Plugin& negative = embed({{"OWNPORT", "-1"}});
    const RemoteState& remote = plugin.state().remoteState;
    EXPECT_EQ(remote.ownPort, 9090);
    EXPECT_EQ(negative.state().remoteState.ownPort, 9090);
    // The first host's port, 70000, is out of range, so the default of 9090 stands.
    EXPECT_EQ(remote.destinationPort, 9090);
    EXPECT_EQ(run(plugin, "get collaboration $client_port").reply, "9090");

    // The rows build on each other: a refused line returns -1 and leaves what an earlier row
    // stored. After 65535 is accepted, -9090 is refused and the port is still 65535. Each row also
    // checks that the other port has not changed.
    const std::tuple<std::string, int, int, int> lines[] = {
        {"set collaboration $server_port 70000", -1, 9090, 9090},
        {"set collaboration $server_port 65536", -1, 9090, 9090},
        {"set collaboration $server_port 65535", 0, 65535, 9090},
        {"set collaboration $server_port -9090", -1, 65535, 9090},
        {"set collaboration $server_port -1", -1, 65535, 9090},
        {"set collaboration $server_port 0", 0, 0, 9090},
        {"set collaboration $client_port 65536", -1, 0, 9090},
        {"set collaboration $client_port 0", 0, 0, 0},
        {"set collaboration $client_port -1", -1, 0, 0},
        {"set collaboration $client_port 65535", 0, 0, 65535},
    };
    for (const auto& [line, result, own, destination] : lines) {
        EXPECT_EQ(run(plugin, line).result, result) << line;
        EXPECT_EQ(remote.ownPort, own) << line;
        EXPECT_EQ(remote.destinationPort, destination) << line;
    }

    const DialogProbe dialog(plugin, Command::RemoteConfiguration);
    // The edit takes every change as it is typed, so a longer number has passed through shorter ones.
    const std::pair<const char*, int> typed[] = {{"65536", 6553}, {"0", 0}, {"-1", 0}, {"", 9090}};
    for (const auto& [text, own] : typed) {
        dialog.type(IDC_OWN_PORT, text);
        EXPECT_EQ(remote.ownPort, own) << text;
    }
    dialog.type(IDC_SERVER_LIST, "127.0.0.1 -1");
    // The -1 is ignored, which leaves the 65535 set by the last command above.
    EXPECT_EQ(remote.destinationPort, 65535);
    dialog.type(IDC_SERVER_LIST, "127.0.0.1 0");
    EXPECT_EQ(remote.destinationPort, 0);
    EXPECT_THAT(dialog.entries(IDC_SERVER_LIST), testing::ElementsAre("a 9090", "b 0", "c 19093", "d 0"));
    DestroyWindow(dialog.window());
}

// Its queue is full, and it accepts nobody.
TEST_F(RemoteConnections, AServerThatDoesNotAnswerHoldsTheWindowThreeSecondsAtMost) {
    Plugin& plugin = embed();
    const Socket listener = OpenTcpSocket();
    ASSERT_TRUE(Bind(listener, {kLoopback, kPort}) && Listen(listener, 0));
    // These sockets fill the listener's queue and stay open until the end of the test, so that the
    // plugin's own attempt gets no answer.
    std::vector<Socket> waiting(8);
    for (Socket& socket : waiting) {
        socket = OpenTcpSocket();
        Connect(socket, {kLoopback, kPort}, 100);
    }

    const DWORD start = GetTickCount();
    connect(plugin, kPort);
    // The unsigned difference is right even if the tick counter wraps in between. The limit below
    // allows a second on top of the three.
    const DWORD waited = GetTickCount() - start;
    EXPECT_EQ(prompts.takeBox().text, "Remote Server 127.0.0.1 refused connection at port 19090.");
    EXPECT_LT(waited, 4000u);
    EXPECT_FALSE(plugin.state().remoteState.connected);
}

TEST_F(RemoteConnections, TheServerJustUsedMovesToTheTopOfTheList) {
    configure("remoteDestinationHost: a b 127.0.0.1 d e f g h i j\nremoteDestinationPort: 1 2 19090 4 5 6 7 8 9 10\n");
    Plugin& plugin = embed();
    // Connects to a raw server on the given port, disconnects again and returns the log. The raw
    // server lives until the function returns, so the disconnect is the plugin's doing.
    const auto listAfterConnectingTo = [&](uint16_t port) {
        const LogPane log(plugin);
        const RawPeer upstream = serveRaw(plugin, port);
        plugin.command(Command::ToggleClient);
        EXPECT_TRUE(log.shows("Disconnected from Remote Server"));
        std::string text = log.text();
        std::erase_if(text, [](char c) { return c == ' ' || c == '\r'; });
        return text;
    };
    // The third entry moves to the front, and the nine others keep their order.
    EXPECT_THAT(listAfterConnectingTo(kPort),
                HasSubstr("List:127.0.0.1:19090\na:1\nb:2\nd:4\ne:5\nf:6\ng:7\nh:8\ni:9\nj:10\n"));
    EXPECT_THAT(listAfterConnectingTo(kPort + 1),
                HasSubstr("List:127.0.0.1:19091\n127.0.0.1:19090\na:1\nb:2\nd:4\ne:5\nf:6\ng:7\nh:8\ni:9\n"));
}

TEST_F(RemoteConnections, TheLogTellsOfMessagesAndOfHowAConnectionEnded) {
    Plugin& plugin = server();
    const LogPane log(plugin);
    // Two floats are 8 bytes, which with the header of 16 make 24. Of the lengths below, 3 ends
    // inside the header, 16 ends right after it, 19 has 3 bytes of payload, and 24 is the whole
    // message.
    const Bytes scale = Message{5, Floats({1.5f, 2})}.bytes();
    const std::pair<size_t, std::string> endings[] = {
        {3, "msg header too short: 3 bytes"},
        {16, "connection closed by peer"},
        {19, "code 5: msg payload too short: 3 bytes received, expected 8 bytes"},
        {24, "connection 0 closed by peer"},
    };
    for (const auto& [length, line] : endings) {
        // The peer is a temporary, so its connection closes at the end of this statement, right
        // after the bytes are sent.
        joinRaw().send(Bytes(scale.begin(), scale.begin() + length));
        EXPECT_TRUE(log.shows("Remote_Receive: " + line)) << line;
        // The next peer must get slot 0 again, as the expected lines name connection 0.
        ASSERT_TRUE(WaitUntil([&] { return ClientCount(plugin) == 0; }));
    }
    for (const char* line : {"Remote_Receive: SetScale(1.500000, 2)", "SetScaleRemote(1.000000,0)",
                             "Remote_Float2Msg: length 24 bytes", "Remote_Send: sent 24 bytes on connection 0"}) {
        EXPECT_TRUE(log.shows(line)) << line;
    }
}

TEST_F(RemoteConnections, ASixthPeerIsTurnedAwayUntilASlotIsFree) {
    Plugin& plugin = server();
    std::vector<RawPeer> peers;
    for (int slot = 0; slot < 5; ++slot) peers.push_back(joinRaw());
    // The sixth connects without joining, since it is closed instead of being admitted.
    EXPECT_TRUE(RawPeer::ConnectTo(kPort).waitForClose());
    EXPECT_EQ(ClientCount(plugin), 5);

    peers[2].close();
    ASSERT_TRUE(WaitUntil([&] { return ClientCount(plugin) == 4; }));
    EXPECT_EQ(statuses.back(), "Remote Server Socket closed.");
    // The slot freed in the middle is used again: the new peer is found at index 2.
    peers[2] = joinRaw();
    EXPECT_EQ(plugin.state().remoteState.slotPort[2], LocalEndpoint(peers[2].socket()).port);

    // The list of the open dialog has no gaps.
    const LogPane log(plugin);
    const DialogProbe configuration(plugin, Command::RemoteConfiguration);
    const RemoteState& remote = plugin.state().remoteState;
    // Put together while the peer is still connected, because a closed slot loses its port.
    const std::string listed = remote.slotHost[3] + " (" + std::to_string(remote.slotPort[3]) + ")";
    peers[1].close();
    ASSERT_TRUE(WaitUntil([&] { return ClientCount(plugin) == 4; }));
    peers[3].close();
    EXPECT_TRUE(log.shows("Deleting slot 3 (" + listed + ") from list"));
    // With slot 1 gone the list holds slots 0, 2, 3 and 4. Counted from 0, slot 3 is then at
    // position 2.
    EXPECT_TRUE(log.shows("Slot 3 is at position 2 in list"));
    DestroyWindow(configuration.window());
}

TEST_F(RemoteConnections, ABreachOfTheProtocolCostsOnlyThatConnection) {
    Plugin& plugin = server();
    RawPeer bystander = joinRaw();
    Bytes wrongVersion = Message{6}.bytes();
    wrongVersion[0] = 2;
    // The first message has a changed first byte, the second a payload of 1009 bytes. A payload of
    // 1008 is still relayed, as the test with the stalled peer shows.
    for (const Bytes& breach : {wrongVersion, Message{20, Bytes(1009)}.bytes()}) {
        RawPeer peer = joinRaw();
        peer.send(breach);
        EXPECT_TRUE(peer.waitForClose());
    }
    // The bystander was connected through both breaches and must still be served.
    ASSERT_TRUE(sync(plugin, bystander));
    EXPECT_EQ(ClientCount(plugin), 1);
}

TEST_F(RemoteConnections, ABurstIsRelayedInOrderAndCostsFewPaints) {
    constexpr int kCount = 10'000;
    Plugin& plugin = server();
    RawPeer source = joinRaw();
    RawPeer listener = joinRaw();
    // Empties the log, so that the count at the end covers the burst alone.
    ASSERT_EQ(run(plugin, "reset measurements").result, 0);

    const Flood burst(std::move(source), Moves(kCount), 1);
    for (int step = 1; step <= kCount; ++step) {
        // Reading one message per step checks order and completeness together: a lost, doubled or
        // swapped move fails at its own step.
        ASSERT_EQ(listener.next().payload, Floats({static_cast<float>(step), 0, 0, 0}));
    }
    ASSERT_TRUE(WaitUntil([&] { return plugin.state().objectTranslation[0].offset.x == kCount; }));
    // 10,000 moves may leave fewer than 1,000 log entries, so a paint per message would fail.
    EXPECT_LT(plugin.state().measurementCount, kCount / 10);
}

TEST_F(RemoteConnections, APeerThatStopsReadingIsClosedAndTheOthersLoseNothing) {
    constexpr int kCount = 20'000;
    // With its header this is 1024 bytes, so 20,000 of them come to about 20 MB, far more than one
    // would expect socket buffers to absorb for a peer that never reads.
    const Message large{33, Bytes(1008, 7)};
    Plugin& plugin = server();
    const RawPeer stalled = joinRaw();
    RawPeer source = joinRaw();
    RawPeer listener = joinRaw();

    const Flood flood(std::move(source), large.bytes(), kCount);
    for (int index = 0; index < kCount; ++index) ASSERT_EQ(listener.next().payload, large.payload);
    // The stalled peer joined first and so has slot 0. Port 0 marks a free slot.
    EXPECT_TRUE(WaitUntil([&] { return plugin.state().remoteState.slotPort[0] == 0; }));
    EXPECT_EQ(ClientCount(plugin), 2);
}

TEST_F(RemoteConnections, ANameLookUpThatHangsKeepsTheModuleLoadedButNobodyWaiting) {
    // Static, because a member function of a local struct cannot use the test's ordinary locals.
    static Event asked, answered;
    struct NameService {
        static void* WINAPI byAddress(const char*, int, int) {
            asked.set();
            answered.wait(kWaitForever);
            return nullptr;
        }
    };
    server();
    // Comes after the server has started, when the module is loaded, and before the peer connects,
    // as the connection sets off the look-up.
    RedirectImport("gethostbyaddr", reinterpret_cast<void*>(NameService::byAddress));
    const RawPeer peer = RawPeer::ConnectTo(kPort);
    ASSERT_TRUE(WaitUntil([] { return asked.wait(0); }));

    // Must return while the look-up is still blocked. The module has to stay in memory until then,
    // since the thread will come back into its code. Once the answer is given, it goes by itself.
    unload();
    EXPECT_NE(LoadedModule(), nullptr);
    answered.set();
    EXPECT_TRUE(WaitUntil([] { return !LoadedModule(); }));
}

TEST_F(RemoteConnections, EndUnderTraffic) {
    // Three ways to end: stopping server and client by command, destroying the instance, and
    // unloading the module.
    const std::function<void(Plugin&)> endings[] = {
        [](Plugin& plugin) {
            plugin.command(Command::ToggleServer);
            plugin.command(Command::ToggleClient);
        },
        [&](Plugin& plugin) { destroy(plugin); },
        [&](Plugin&) { unload(); },
    };
    for (const auto& end : endings) {
        Plugin& plugin = server();
        const RawPeer stalled = joinRaw();
        // INT_MAX rounds never finish in practice, so both floods stop because the ending cuts
        // their connections. Their destructors wait for that at the end of each round.
        const Flood fromClient(joinRaw(), Moves(100), INT_MAX);
        const Flood fromServer(serveRaw(plugin, kPort + 1), Moves(100), INT_MAX);
        const RawPeer arriving = RawPeer::ConnectTo(kPort);
        ASSERT_EQ(run(plugin, "reset measurements").result, 0);
        // Makes sure that traffic is really being handled before the ending starts, and that
        // paints still get their turn.
        EXPECT_TRUE(WaitUntil([&] { return plugin.state().measurementCount >= 3; })) << "no paints under the flood";

        const DWORD start = GetTickCount();
        end(plugin);
        EXPECT_LT(GetTickCount() - start, 1500u);
    }
}

class RemoteGroups : public RemoteTest, public testing::WithParamInterface<bool> {};

TEST_P(RemoteGroups, ThreeInstancesFollowEachOfThemStepForStep) {
    const bool ring = GetParam();
    const Bytes scene = WithCameras(4);
    const std::array plugins = {&server(kPort, scene), &server(kPort + 1, scene), &server(kPort + 2, scene)};
    // The second joins the first and the third joins the second, which makes a chain. In a ring
    // the first also joins the third.
    ASSERT_TRUE(join(*plugins[1], *plugins[0]));
    ASSERT_TRUE(join(*plugins[2], *plugins[1]));
    if (ring) {
        ASSERT_TRUE(join(*plugins[0], *plugins[2]));
    }
    std::vector<RawPeer> watchers;
    for (Plugin* plugin : plugins) watchers.push_back(joinRaw(plugin->state().remoteState.ownPort));

    // Every copy of a message passes a watcher, so nothing of that sender's is under way once they have seen the last.
    const auto waitForCopies = [&](Plugin& sender) {
        sender.command(Command::StopStream);
        for (size_t index = 0; index < plugins.size(); ++index) {
            // In a ring each of the two others gets a message directly and again by way of the
            // third instance, so its watcher sees two copies. The sender's watcher sees one, as
            // does each watcher in a chain.
            const int copies = ring && plugins[index] != &sender ? 2 : 1;
            for (int copy = 0; copy < copies; ++copy) watchers[index].readThrough(24);
        }
        for (Plugin* plugin : plugins) plugin->settle();
    };
    // Clears away what the joins themselves have sent before the camera is compared.
    for (Plugin* plugin : plugins) waitForCopies(*plugin);
    // Each shows the first of the scene's cameras.
    for (Plugin* plugin : plugins) ASSERT_EQ(plugin->state().currentCamera, 1);

    for (const int camera : {2, 3, 4, 1, 2, 3}) {
        // The remainder by 3 picks the sender: camera 2 comes from the third instance, 3 from the
        // first, 4 and 1 from the second. Over the six steps each sends twice, and the step from 4
        // to 1 covers the wrap.
        Plugin& sender = *plugins[camera % plugins.size()];
        sender.command(Command::NextCamera);
        waitForCopies(sender);
        for (Plugin* plugin : plugins) {
            ASSERT_TRUE(WaitUntil([&] { return plugin->state().currentCamera == camera; })) << camera;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, RemoteGroups, testing::Bool(),
                         [](const auto& test) { return test.param ? "Ring" : "Chain"; });

}  // namespace
}  // namespace korvala::test
