/*
 * Plays scenes from scripted RTSP servers and checks what the client sends, which message boxes it
 * shows, what state it is left in and how long an ending may take. A description names the
 * servers' scenes; the client sets them up, exchanges parameters and plays, while frames come from
 * the servers and commands add PAUSE and TEARDOWN. A bad or slow reply has to be scripted before
 * the command that asks for it, since the tests read boxes and state as soon as the command
 * returns.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <random>

#include "instance/text.h"
#include "remote/fixture.h"
#include "stream/stream_test.h"
#include "support/dialog.h"

namespace korvala::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Then = ScriptedServer::Then;

// Only the status line: a reply built on it needs its headers and an empty line before it is
// whole.
const std::string kOk = "RTSP/1.0 200 OK\r\n";

// A request that waits for a reply which the server goes on sending at a byte a second, for ever, TEARDOWN or not.
struct WaitingRequest {
    const char* method;
    // Must make the client send method, though perhaps not as its first request: Pause serves for
    // GET_PARAMETER, which follows a PAUSE.
    std::function<void(Plugin&)> ask;
    std::chrono::milliseconds silence{};  // before the first byte
};

class StreamSession : public StreamTest {
protected:
    // Whatever the reply that was given up goes on sending, a page goes at once.
    void endWhileRequestsWait(std::span<const WaitingRequest> waiting) {
        using namespace std::chrono_literals;
        // One server sees all the rounds, so its TEARDOWN count runs on from one plug-in to the
        // next.
        int teardowns = 0;
        for (const auto& [method, ask, silence] : waiting) {
            SCOPED_TRACE(method);
            Plugin& plugin = play({server.scene()});
            // Scripted only once the stream plays, because opening a session sends SET_PARAMETER
            // and GET_PARAMETER too. The text lacks the empty line, so the reply is never whole.
            server.trickleForEver(method, kOk + "CSeq: {cseq}\r\n", 1s, silence);
            ask(plugin);
            EXPECT_THAT(takeBoxTexts(), Contains(testing::HasSubstr("Timeout on RTSP-Server")));
            ASSERT_NE(ClientOf(plugin).sessionState, SessionState::Idle);

            const auto start = std::chrono::steady_clock::now();
            destroy(plugin);
            EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
            EXPECT_TRUE(server.waitFor("TEARDOWN", ++teardowns));
        }
    }
};

// Gives exactly size bytes of any value but CR and LF, so a reader finds no end of line however
// far it reads. Seeding with the size makes the bytes the same on every run.
std::string NoiseWithoutLineEnds(size_t size) {
    std::mt19937 random(size);
    std::string noise;
    while (noise.size() < size) {
        const char byte = static_cast<char>(random());
        if (byte != '\r' && byte != '\n') noise += byte;
    }
    return noise;
}

TEST_F(StreamSession, SendsItsRequestsByteForByte) {
    Plugin& plugin = show(Description({server.scene() + "FRAMES_P_SEC=12.5\n"}),
                          {{"LOOPSTREAM"}, {"CSCW"}, {"OWNPORT", std::to_string(kPort)}}, kStreamedMime);
    StreamClientState& client = ClientOf(plugin);
    ASSERT_TRUE(server.waitFor("PLAY"));
    // Its particles carry two scalars each, for the filter to choose from.
    SceneWriter frame;
    frame.header(0).material(Glowing({1, 0, 0})).rectangle(-1, -1, 1, 1);
    frame.particles(kParticleScalars, 0, Words(0.1, 2 << 8, 9.0, 0.2, Vec3{})).end();
    server.send(frame.bytes());
    ASSERT_TRUE(Reaches(plugin, SessionState::Paused)) << "a page opens with its first frame standing still";
    EXPECT_TRUE(Shows(plugin, kRed));
    EXPECT_THAT(statuses, Contains("Throughput of 1 streams [Mbps]: 1.5 (0) "));
    EXPECT_EQ(client.gui[0].name, "count");

    // Nothing outside sets the end of the range. A peer may start at a fraction of a second.
    client.endTime = 20.9f;
    RawPeer peer = RawPeer::ConnectTo(kPort);
    peer.readThrough(28);
    peer.send(Message{23, Floats({12.7f})});
    ASSERT_TRUE(Reaches(plugin, SessionState::Playing));
    // 12.7 s at 12.5 frames a second is 158.75, cut to 158; the PLAY request carries the start cut
    // to 12.
    EXPECT_EQ(client.scenes[0].currentFrame, 158);
    // Of these four only the first stop sends a request: the stream is playing already, and after
    // the TEARDOWN there is nothing left to stop or pause.
    plugin.command(Command::PlayStream);
    plugin.command(Command::StopStream);
    plugin.command(Command::StopStream);
    plugin.command(Command::PauseStream);

    // With no session the filter waits for the next.
    const DialogProbe filter(plugin, Command::StreamLinesControl);
    filter.select(IDC_FILTER_PROPERTY, 2);
    filter.select(IDC_FILTER_SCENE, 1);
    filter.select(IDC_FILTER_COMPARISON, 1);
    filter.enter(IDC_FILTER_MAXIMUM, "1");
    filter.enter(IDC_FILTER_VALUE, "0.5");
    // With no session open the toggle starts one. It keeps the range 12-20 and adds the filter's
    // meta line to its SET_PARAMETER.
    plugin.command(Command::ToggleStream);
    destroy(plugin);

    int cseq = 0;
    std::vector<std::string> expected;
    const std::string session = "Session: 4711\r\n", transport = "Transport: KVP/KVP/TCP\r\n";
    const std::string queries = session + "\r\nthroughput\r\ngui\r\n";
    const std::string options = session +
                                "\r\nframes/sec: 12.5\r\nforce_speed: 1\r\nreduce_complexity: 1\r\n"
                                "autorepeat: 1\r\nsendmax: 1\r\ntrack_end: 0\r\n";
    // Opening takes four requests, SETUP to PLAY. The first frame brings the PAUSE and the query
    // after it, and the peer's start brings the second PLAY, with no options sent anew.
    const std::pair<const char*, std::string> dialogue[] = {
        {"SETUP", transport},
        {"SET_PARAMETER", options},
        {"GET_PARAMETER", queries},
        {"PLAY", session + "Range: npt=0-\r\n"},
        {"PAUSE", session},
        {"GET_PARAMETER", queries},
        {"PLAY", session + "Range: npt=12-20\r\n"},
        {"TEARDOWN", session},
        {"SETUP", transport},
        {"SET_PARAMETER", options + "meta: 2,1,0.5\r\n"},
        {"GET_PARAMETER", queries},
        {"PLAY", session + "Range: npt=12-20\r\n"},
        {"TEARDOWN", session},
    };
    // The closing CR LF ends the headers where there is no body and follows the body where there
    // is one. CSeq counts on over both sessions, so the second SETUP is number 9.
    for (const auto& [method, lines] : dialogue) {
        expected.push_back(Format("%s rtsp://%s/scene RTSP/1.0\r\nCSeq: %d\r\n%s\r\n", method, server.host.c_str(),
                                  ++cseq, lines.c_str()));
    }
    EXPECT_EQ(server.requests(), expected);
}

TEST_F(StreamSession, ReadsLinesThatStraddleReads) {
    // The client reads 255 bytes at a time, so this CR and its LF part; the next line is as long as one may be.
    const auto padded = [](std::string line, size_t length) { return line.append(length - line.size(), ' ') + "\r\n"; };
    // 254 characters put the CR at byte 255, the last of the first read, and the LF at the start
    // of the second. The next line makes 512 bytes with its end, and the lone CR within it must
    // not end it.
    server.replyOnce("GET_PARAMETER", padded("RTSP/1.0 200 OK", 254) + padded("force_speed\r", 510) +
                                          "gui: 2,1,0,0,0,early\r\n\r\nframes/sec: 1\r\ngui: 1,3,2,1,3,late\r\n\r\n");
    Plugin& plugin = play({server.scene()});
    // Of the two gui lines only the one after the empty line counts; the early one stands among
    // the headers.
    EXPECT_EQ(ClientOf(plugin).guiCount, 1);
    EXPECT_EQ(ClientOf(plugin).gui[0].name, "late");
}

TEST_F(StreamSession, TellsOfBadRepliesClosesUpAndPlaysAgain) {
    const std::string errorOnServer = "Error on RTSP-Server " + server.host + ":\n";
    const std::string timeout = "Timeout on RTSP-Server " + server.host + ":1876";
    // 511 characters and the line end make 513 bytes, one more than the longest line that
    // ReadsLinesThatStraddleReads gets through.
    const std::string longLine = "CSeq: " + std::string(505, '0') + "\r\n\r\n";
    const struct {
        const char* method;
        std::string reply;
        std::vector<std::string> boxes;
        Then then = Then::Listen;
    } cases[] = {
        {"SETUP", "RTSP/1.0 404 %s\r\nCSeq: {cseq}\r\n\r\n", {errorOnServer + "RTSP/1.0 404 %s"}},
        {"SETUP", kOk + "Transport: RTP/AVP/TCP\r\n\r\n", {"Unsupported Media"}},
        {"SETUP", kOk + "Transport: KVP/KVP/TCP;unicast\r\n\r\n", {"Illegal Parameter"}},
        {"SETUP", kOk + "Content-Length: 0\r\n\r\n", {"Illegal Parameter"}},
        {"SETUP",
         kOk + "Transport: KVP/KVP/TCP;server_port=9\r\n\r\n",
         {"kv_connect_tcp error", "Connect error on DATA-Server " + server.host}},
        // A box quotes only whole lines.
        {"SETUP", "RTSP", {"QSF Stream number 1:\nRTSP connection closed.", errorOnServer}, Then::HangUp},
        {"SETUP", NoiseWithoutLineEnds(4000), {"getevent:\nbuffer overflow A", errorOnServer}},
        {"PLAY", "RTSP/1.0 200", {"QSF Stream number 1:\nRTSP connection closed.", errorOnServer}, Then::HangUp},
        {"PLAY", kOk + "CSeq: 0\r\n\r\n", {"Illegal request Number"}},
        {"PLAY", kOk + "CSeq:1\r\n\r\n", {"Illegal parameter"}},
        {"PLAY", kOk + longLine, {"getevent:\nbuffer overflow B", "Illegal Parameter"}},
        {"PLAY", kOk + "CSeq: {cseq}\r\n", {"kv_play: " + timeout}, Then::Repeat},
        {"PLAY", "", {"kv_play: " + timeout}},
    };
    // The server with the bad replies comes second, hence stream number 1 in the boxes, which
    // count from 0.
    Plugin& plugin = play({other.scene(), server.scene()});
    for (auto [method, reply, boxes, then] : cases) {
        SCOPED_TRACE(reply);
        plugin.command(Command::StopStream);
        server.replyOnce(method, reply, then);
        plugin.command(Command::PlayStream);
        EXPECT_EQ(takeBoxTexts(), boxes);
        EXPECT_EQ(ClientOf(plugin).sessionState, SessionState::Idle);
        EXPECT_FALSE(ClientOf(plugin).receiveThread.handle);
        // A failure at one server has to close the connection to the other as well, before the
        // next round connects to both.
        ASSERT_TRUE(WaitUntil([&] { return !server.clientConnected() && !other.clientConnected(); }));
    }
    plugin.command(Command::PlayStream);
    server.send(Frame(0, {0, 1, 0}));
    EXPECT_TRUE(Shows(plugin, kGreen));
}

TEST_F(StreamSession, OutlivesFailuresOfTheOtherRequests) {
    server.replyOnce("SET_PARAMETER", kOk + "Session: 1\r\n\r\n");
    // The body of this one is left over, and must not be taken for the next reply.
    server.replyOnce("GET_PARAMETER", kOk + "Server: x\r\n\r\nthroughput: 1\r\n\r\n");
    Plugin& plugin = play({server.scene(), other.scene()});
    EXPECT_THAT(takeBoxTexts(), ElementsAre("Illegal Parameter", "Illegal Parameter:\nServer: x"));

    server.replyOnce("PAUSE", kOk + "CSeq: 0\r\n\r\n");
    plugin.command(Command::PauseStream);
    // A failed pause leaves the stream playing, whereas the failed teardown below still ends the
    // session.
    EXPECT_EQ(ClientOf(plugin).sessionState, SessionState::Playing);
    server.replyOnce("TEARDOWN", kOk + "gui\r\n\r\n");
    plugin.command(Command::ToggleStream);
    EXPECT_EQ(ClientOf(plugin).sessionState, SessionState::Idle);
    EXPECT_THAT(takeBoxTexts(), ElementsAre("Illegal request Number", "Illegal Parameter"));
    // After failing at the first server, neither PAUSE nor TEARDOWN goes on to the second.
    EXPECT_THAT(other.methods(), ElementsAre("SETUP", "PLAY"));
}

TEST_F(StreamSession, GivesUpOnRepliesThatTakeTooLongAndSkipsTheirRest) {
    using namespace std::chrono_literals;
    const std::string timeout = "Timeout on RTSP-Server " + server.host + ":1876";
    // At this pace the reply's deadline falls inside its CSeq line.
    const auto slowly = [&](const char* method, const std::string& reply) { server.replySlowly(method, reply, 500ms); };
    const auto timed = [&](Plugin& plugin, Command command) {
        const auto start = std::chrono::steady_clock::now();
        plugin.command(command);
        return std::chrono::steady_clock::now() - start;
    };

    slowly("SETUP", kOk + "CSeq: {cseq}\r\nTransport: KVP/KVP/TCP;server_port={port}\r\n\r\n");
    Plugin& plugin = show(Description({server.scene()}), {}, kStreamedMime);
    EXPECT_EQ(prompts.takeBox().text, "kv_setup: " + timeout);
    EXPECT_THAT(takeBoxTexts(), IsEmpty());
    EXPECT_EQ(ClientOf(plugin).sessionState, SessionState::Idle);

    plugin.command(Command::PlayStream);
    ASSERT_TRUE(Reaches(plugin, SessionState::Playing));
    // The deadline falls inside a line of no known kind, which real servers send.
    server.replySlowly("PAUSE", kOk + "CSeq: {cseq}\r\nServer: slow\r\n\r\n", 350ms);
    EXPECT_LT(timed(plugin, Command::PauseStream), 11s);
    EXPECT_THAT(takeBoxTexts(), ElementsAre(timeout));
    EXPECT_EQ(ClientOf(plugin).sessionState, SessionState::Playing);
    // Its rest comes before the answer to the next request, and is no part of it.
    plugin.command(Command::PauseStream);
    EXPECT_THAT(takeBoxTexts(), IsEmpty());
    EXPECT_EQ(ClientOf(plugin).sessionState, SessionState::Paused);
    EXPECT_THAT(server.methods(), Contains("PAUSE").Times(2));
}

TEST_F(StreamSession, EndsAtOnceWhenThePageGoesWhileAReplyTrickles) {
    using namespace std::chrono_literals;
    Plugin& plugin = play({server.scene()});
    // 28 bytes at 2 s each take nearly a minute, so an ending that first waited out the rest would
    // miss the bound below.
    server.replySlowly("PAUSE", kOk + "CSeq: {cseq}\r\n\r\n", 2s);
    plugin.command(Command::PauseStream);
    EXPECT_THAT(takeBoxTexts(), ElementsAre("Timeout on RTSP-Server " + server.host + ":1876"));

    const auto start = std::chrono::steady_clock::now();
    destroy(plugin);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_TRUE(server.waitFor("TEARDOWN"));
}

TEST_F(StreamSession, SkipsALateRefusalToItsEmptyLineAndPlays) {
    using namespace std::chrono_literals;
    // The query is given up before its refusal arrives. By then the client has gone on to PLAY,
    // and must not take the 451 for the answer to that.
    server.replyLate("GET_PARAMETER", "RTSP/1.0 451 Parameter Not Understood\r\nCSeq: {cseq}\r\n\r\n", 3600ms);
    Plugin& plugin = play({server.scene()});
    EXPECT_THAT(takeBoxTexts(), ElementsAre("kv_getparameter: Timeout on RTSP-Server " + server.host + ":1876"));
    server.send(Frame(0, {0, 1, 0}));
    EXPECT_TRUE(Shows(plugin, kGreen));
}

TEST_F(StreamSession, SaysThatTheServerHungUpOnAReplyThatWasGivenUp) {
    using namespace std::chrono_literals;
    Plugin& plugin = play({server.scene()});
    // The status line comes after the pause has been given up, and then the connection closes. The
    // second pause meets both: it passes over the stale line and reports the hang-up, with nothing
    // quoted after the colon.
    server.replyLate("PAUSE", kOk, 4s, Then::HangUp);
    plugin.command(Command::PauseStream);
    EXPECT_THAT(takeBoxTexts(), ElementsAre("Timeout on RTSP-Server " + server.host + ":1876"));
    plugin.command(Command::PauseStream);
    EXPECT_THAT(takeBoxTexts(), ElementsAre("QSF Stream number 0:\nRTSP connection closed.",
                                            "Error on RTSP-Server " + server.host + ":\n"));
}

void Pause(Plugin& plugin) {
    plugin.command(Command::PauseStream);
}

TEST_F(StreamSession, EndsWithinItsBoundWhenThePageGoesWhileAPauseWaits) {
    using namespace std::chrono_literals;
    // The second has had nothing of its reply when the page goes.
    const WaitingRequest pauses[] = {{"PAUSE", Pause}, {"PAUSE", Pause, 5s}};
    endWhileRequestsWait(pauses);
}

TEST_F(StreamSession, EndsWithinItsBoundWhenThePageGoesWhileAnotherRequestWaits) {
    const WaitingRequest others[] = {
        {"GET_PARAMETER", Pause},  // the one that follows a pause
        {"SET_PARAMETER", [](Plugin& plugin) { DialogProbe(plugin, Command::StreamingControl).click(IDC_TRACK_END); }},
    };
    endWhileRequestsWait(others);
}

TEST_F(StreamSession, EndsNineScenesWithinTheBoundTogether) {
    using namespace std::chrono_literals;
    // These servers go at the end of the test's body, before TearDown unloads, so the plug-in has
    // to be destroyed here while they can still answer.
    std::array<ScriptedServer, 7> more;
    std::vector<ScriptedServer*> servers = {&server, &other};
    for (ScriptedServer& next : more) servers.push_back(&next);
    std::vector<std::string> scenes;
    for (const ScriptedServer* each : servers) scenes.push_back(each->scene());
    Plugin& plugin = play(scenes);
    for (ScriptedServer* each : servers) each->trickleForEver("TEARDOWN", kOk + "CSeq: {cseq}\r\n", 1s);

    const auto start = std::chrono::steady_clock::now();
    destroy(plugin);
    // The same bound as for a single scene: nine replies that never end must be waited for
    // together, not one after another.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    for (const ScriptedServer* each : servers) EXPECT_TRUE(each->waitFor("TEARDOWN"));
}

TEST_F(StreamSession, TellsOfABadDescriptionAnAbsentServerAndAMediumWithoutDriver) {
    const std::string absent = FreshLoopbackAddress();
    const std::string address = "ADR=rtsp://" + absent + "/x\n";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"SCENES=1\n" + address, {"Illegal MED-Type"}},
        {Description({address}), {"kv_connect_tcp error", "Connect error on RTSP-Server " + absent}},
        {"SCENES=1\nMED=ATM\n" + address,
         {"getevent:\nrtsp_filedescriptor=0", "Error on RTSP-Server " + absent + ":\n"}},
    };
    for (const auto& [description, boxes] : cases) {
        Plugin& plugin = show(description, {{"SEQUENCE", "frame%d.qsf"}}, kStreamedMime);
        plugin.settle();
        EXPECT_EQ(takeBoxTexts(), boxes);
        EXPECT_EQ(ClientOf(plugin).sessionState, SessionState::Idle);
    }
}

TEST_F(StreamSession, StartsWhenTheWindowComesAfterTheDescription) {
    Plugin& plugin = create({}, kStreamedMime);
    plugin.open("scene.qsfs")->write(Description({server.scene()}));
    EXPECT_THAT(server.requests(), IsEmpty());
    plugin.place(page(), 0, 0, kDefaultSize, kDefaultSize);
    EXPECT_TRUE(server.waitFor("PLAY"));
}

TEST_F(StreamSession, EndsWhenASecondDescriptionComes) {
    Plugin& plugin = play({server.scene()});
    // The second frame breaks off after 30 bytes, so the session is ended in the middle of a
    // message.
    server.send(Frame(0, {1, 0, 0}) + Frame(1, {1, 0, 0}).substr(0, 30));
    ASSERT_TRUE(Shows(plugin, kRed));

    plugin.open("second.qsfs")->write(Description({other.scene()}));
    EXPECT_EQ(server.methods().back(), "TEARDOWN");
    ASSERT_TRUE(other.waitFor("PLAY"));
    other.send(Frame(0, {0, 1, 0}));
    EXPECT_TRUE(Shows(plugin, kGreen));
}

TEST_F(StreamSession, BearsRequestsAndDestructionInsideItsMessageBoxes) {
    Plugin& plugin = play({server.scene()});
    // One failed play, which shows two boxes: the closed connection and the server's error. The
    // stop comes first, as a play during a session sends nothing.
    const auto failToPlay = [&] {
        plugin.command(Command::StopStream);
        server.replyOnce("SETUP", "RTSP", Then::HangUp);
        plugin.command(Command::PlayStream);
    };

    // The broken reply serves only one SETUP, so the play started inside the box succeeds while
    // the failed one is still on the stack.
    prompts.insideBox = [&] { plugin.command(Command::PlayStream); };
    failToPlay();
    EXPECT_EQ(prompts.takeBoxes().size(), 2);
    // The outer play, going on after its box, must not close the session opened within it.
    ASSERT_EQ(ClientOf(plugin).sessionState, SessionState::Playing) << "the play inside the first box";
    EXPECT_EQ(std::ranges::count(server.methods(), "PLAY"), 2);
    server.send(Frame(0, {0, 1, 0}));
    EXPECT_TRUE(Shows(plugin, kGreen));

    prompts.insideBox = [&] { destroy(plugin); };
    failToPlay();
    // The second box stays away, because the plug-in is gone when the first closes. From here on
    // plugin refers to nothing.
    EXPECT_EQ(prompts.takeBoxes().size(), 1);
}

}  // namespace
}  // namespace korvala::test
