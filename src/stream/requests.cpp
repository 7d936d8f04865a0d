/*
 * Talks to the servers over the scenes' control connections, one RTSP request and its reply at a
 * time. A Request constant says how a method's text is written and which reply lines it accepts;
 * Ask sends it to one scene, reads the reply and notes the first complaint as a failure. What must
 * outlast a call lies in the scene: the last CSeq sent, the session id, and how much of a given-up
 * reply is still to be skipped. kv_setup has to come first, since the other requests go out only
 * to scenes that it has marked as connected.
 */
#include "stream/requests.h"

#include <algorithm>

#include "instance/numbers.h"
#include "instance/text.h"
#include "platform/browser.h"
#include "stream/failures.h"
#include "stream/reply.h"
#include "stream/steering.h"
#include "stream/transport.h"

namespace korvala {
namespace {

constexpr char kTransportRequested[] = "KVP/KVP/TCP";
constexpr char kEndOfHeader[] = "\r\n";  // ends a body too
constexpr char kIllegalParameter[] = "Illegal Parameter";
constexpr size_t kMaxSessionIdLength = 11;

// What the user is told about a line of a reply; nothing when the line is in order.
using Complaint = std::optional<std::string>;

// A line of a reply, other than its status, its CSeq and the empty ones.
struct ReplyLine {
    ReplyCode code;
    // A view into the Reply's line, which the next getevent overwrites. Whoever keeps any of it
    // must copy it.
    std::string_view text;
    // True from the first empty line on, and only for a request whose reply has a body.
    bool inBody;
};

// The one writer without a Session line, because the session id comes with the reply to this
// request.
std::string rtsp_write_transport(const StreamClientState&, const StreamScene&) {
    return Format("Transport: %s\r\n", kTransportRequested);
}

std::string rtsp_write_session(const StreamClientState&, const StreamScene& scene) {
    return Format("Session: %s\r\n", scene.sessionId.c_str());
}

// A negative end time leaves the range open: a start of 5 gives "npt=5-" with an end of -1, and
// "npt=5-20" with an end of 20.
std::string rtsp_write_range(const StreamClientState& client, const StreamScene& scene) {
    const std::string end = client.endTime < 0 ? "" : Format("%d", Truncate(client.endTime));
    return rtsp_write_session(client, scene) + Format("Range: npt=%d-%s\r\n", Truncate(client.startTime), end.c_str());
}

// The empty line after the session closes the header, and the rest is the body. The empty line
// that ends the body is added by WriteRequest, so it must not be written here.
std::string rtsp_write_parameters(const StreamClientState& client, const StreamScene& scene) {
    std::string text = rtsp_write_session(client, scene) + kEndOfHeader;
    text += Format("frames/sec: %g\r\n", scene.framesPerSec);
    text += Format("force_speed: %d\r\n", client.forceSpeed);
    text += Format("reduce_complexity: %d\r\n", client.reduceComplexity);
    text += Format("autorepeat: %d\r\n", client.autorepeat);
    text += "sendmax: 1\r\n";
    text += Format("track_end: %d\r\n", client.trackEnd);
    if (client.metaIndex >= 0) {
        text += Format("meta: %d,%d,%g\r\n", client.metaIndex, client.metaCompare, client.metaValue);
    }
    return text;
}

std::string rtsp_write_queries(const StreamClientState& client, const StreamScene& scene) {
    return rtsp_write_session(client, scene) + kEndOfHeader + "throughput\r\ngui\r\n";
}

// For replies that may hold nothing besides their status, CSeq and empty line. Even a Session line
// is refused.
Complaint TakeNoLine(PluginInstance*, StreamScene&, const ReplyLine&) {
    return kIllegalParameter;
}

Complaint TakeSetupLine(PluginInstance*, StreamScene& scene, const ReplyLine& line) {
    if (line.code == ReplyCode::Transport) {
        const std::optional<TransportReply> transport = kv_parse_transport(line.text);
        if (!transport) return kIllegalParameter;
        if (!transport->transportEcho.starts_with(kTransportRequested)) return "Unsupported Media";
        // Must be set before kv_setup opens the data connection. "Transport:
        // KVP/KVP/TCP;server_port=7000" gives 7000; without a server_port it is kDefaultDataPort.
        scene.addresses[kDataConnection].port = transport->serverPort;
        return std::nullopt;
    }
    const std::optional<std::string_view> value = ValueOfLine(line.text);
    if (line.code != ReplyCode::Session || !value) return kIllegalParameter;
    scene.sessionId = value->substr(0, kMaxSessionIdLength);
    return std::nullopt;
}

bool IsOptionEcho(ReplyCode code) {
    return code == ReplyCode::FramesPerSec || code == ReplyCode::ForceSpeed;
}

// Only these two options may come back. An echo of another one that was sent, such as autorepeat,
// is classified as Other and so refused.
Complaint TakeOptionEcho(PluginInstance*, StreamScene&, const ReplyLine& line) {
    return IsOptionEcho(line.code) ? Complaint() : kIllegalParameter;
}

// Shows all scenes, whichever has just answered; the others appear with the value they had. Two
// scenes at 4.5 and 3 give "Throughput of 2 streams [Mbps]: 4.5 (0) 3 (1) ".
void ShowThroughput(PluginInstance* inst) {
    std::string status = Format("Throughput of %d streams [Mbps]: ", inst->streamCount);
    int index = 0;
    for (const StreamScene& scene : StreamScenes(inst)) status += Format("%g (%d) ", scene.throughput, index++);
    NPN_Status(inst->npp, status);
}

// Lines that begin with gui or throughput are let pass in the header but have an effect only in
// the body. A throughput line without a value keeps the scene's old number.
Complaint TakeQueryAnswer(PluginInstance* inst, StreamScene& scene, const ReplyLine& line) {
    const std::optional<std::string_view> value = ValueOfLine(line.text);
    if (line.code == ReplyCode::Gui) {
        if (line.inBody && value) kv_parse_gui(inst->streamClient, *value);
    } else if (line.code == ReplyCode::Throughput) {
        if (line.inBody && value) scene.throughput = ToFloat(LeadingReal(*value));
        if (line.inBody) ShowThroughput(inst);
    } else if (!IsOptionEcho(line.code)) {
        // Copied into the message, because ReadReply reads on after a complaint and the line's
        // text is then gone.
        return "Illegal Parameter:\n" + std::string(line.text);
    }
    return std::nullopt;
}

// The defaults suit a request that sends just its session and expects a bare reply.
struct Request {
    const char* method;
    const char* timeoutPrefix;
    // What stands between the CSeq line and the last empty line.
    std::string (*write)(const StreamClientState& client, const StreamScene& scene) = rtsp_write_session;
    Complaint (*take)(PluginInstance* inst, StreamScene& scene, const ReplyLine& line) = TakeNoLine;
    // The complaint about a CSeq line that has no blank, and thus no value.
    const char* unreadableCSeq = kIllegalParameter;
    // Such a reply has two empty lines, one after the header and one after the body; the others
    // have one.
    bool replyHasBody = false;
    // If set, silence between two lines after an OK status counts as the end of the reply, not as
    // a timeout.
    bool silenceEndsReply = false;
};

constexpr Request kSetup{.method = "SETUP",
                         .timeoutPrefix = "kv_setup: ",
                         .write = rtsp_write_transport,
                         .take = TakeSetupLine,
                         .silenceEndsReply = true};
constexpr Request kPlay{
    .method = "PLAY", .timeoutPrefix = "kv_play: ", .write = rtsp_write_range, .unreadableCSeq = "Illegal parameter"};
constexpr Request kPause{.method = "PAUSE", .timeoutPrefix = ""};
constexpr Request kTeardown{.method = "TEARDOWN", .timeoutPrefix = "kv_teardown: "};
constexpr Request kSetParameter{.method = "SET_PARAMETER",
                                .timeoutPrefix = "kv_setparameter: ",
                                .write = rtsp_write_parameters,
                                .take = TakeOptionEcho};
constexpr Request kGetParameter{.method = "GET_PARAMETER",
                                .timeoutPrefix = "kv_getparameter: ",
                                .write = rtsp_write_queries,
                                .take = TakeQueryAnswer,
                                .replyHasBody = true};

// In one write: line by line, every request would wait for a delayed acknowledgement.
void WriteRequest(const StreamClientState& client, StreamScene& scene, const Request& request,
                  uint32_t timeoutMs = kServerTimeoutMs) {
    // The number is counted up here, before the reply is read, so CheckCSeq compares with the
    // latest request.
    const std::string head = Format("%s rtsp://%s/%s RTSP/1.0\r\nCSeq: %d\r\n", request.method,
                                    scene.serverName.c_str(), scene.path.c_str(), ++scene.cseqSent);
    // The last line end makes the empty line that closes the header, or the body if the writer has
    // already closed the header.
    client.transport->write(scene, kControlConnection, head + request.write(client, scene) + kEndOfHeader, timeoutMs);
}

// With 3 as the last number sent, "CSeq: 3" is in order and "CSeq: 2" is an illegal request
// number.
Complaint CheckCSeq(const StreamScene& scene, const Request& request, std::string_view line) {
    const std::optional<std::string_view> value = ValueOfLine(line);
    if (!value) return request.unreadableCSeq;
    return LeadingInteger(*value) == scene.cseqSent ? Complaint() : "Illegal request Number";
}

std::string TimeoutText(const StreamScene& scene, const Request& request) {
    return Format("%sTimeout on RTSP-Server %s:%d", request.timeoutPrefix, scene.serverName.c_str(),
                  scene.addresses[kControlConnection].port);
}

// A reply that is not there, or not what it should be. What has been read of a line that did not come whole is empty.
std::string ServerErrorText(const StreamScene& scene, std::string_view line) {
    return "Error on RTSP-Server " + scene.serverName + ":\n" + std::string(line);
}

// The rest of a reply that has been given up is skipped before the next one. An answer ends with its body, a refusal
// with its header; until its status has come, it may be either.
void AbandonReply(StreamScene& scene, const Reply& reply, int ends, bool statusDue = false) {
    scene.replyAbandoned = true;
    scene.staleStatusDue = statusDue;
    // What is left to skip is the empty lines of the whole reply less those already read. An empty
    // line in place of the status can make that negative, hence the lower bound.
    scene.staleReplyEnds = std::max(ends - reply.emptyLines, 0);
}

// Gives no complaint once the reply has been read to its end and was in order. Every other way out
// marks the reply as abandoned, so that SendAndRead clears its remains away before the next
// request.
Complaint ReadReply(Reply& reply, StreamScene& scene, const Request& request) {
    const int answerEnds = request.replyHasBody ? 2 : 1;
    const ReplyCode status = getevent(reply);
    if (status == ReplyCode::TimedOut) {
        // Without a status the longer form is assumed. SkipAbandonedReply lowers the count to one
        // if the late status turns out to be a refusal.
        AbandonReply(scene, reply, answerEnds, true);
        return TimeoutText(scene, request);
    }
    Complaint complaint;
    // After a failed read the line is empty and the text names just the server; getevent has
    // already noted the reason.
    if (status != ReplyCode::Ok) complaint = ServerErrorText(scene, reply.line);

    for (bool inBody = false; !complaint;) {
        switch (const ReplyCode code = getevent(reply)) {
            // Silence between two lines may end a header; a deadline inside one never does.
            case ReplyCode::TimedOut:
                if (request.silenceEndsReply && !reply.cut) return std::nullopt;
                AbandonReply(scene, reply, answerEnds);
                return TimeoutText(scene, request);
            case ReplyCode::Empty:
                // The first empty line of a reply with a body only leads into the body; the second
                // one ends it.
                if (inBody || !request.replyHasBody) return std::nullopt;
                inBody = true;
                break;
            case ReplyCode::CSeq: complaint = CheckCSeq(scene, request, reply.line); break;
            // Failed and Other arrive here too. A take function has to complain about them, or the
            // loop would go on reading from a broken connection.
            default: complaint = request.take(reply.inst, scene, {code, reply.line, inBody});
        }
    }
    // Comes before AbandonReply, which counts the empty lines read here. If an answer with a body
    // goes wrong in its header, this reads up to the header's end, and 2 - 1 = 1 empty line
    // remains to be skipped.
    kv_drain_reply(reply);
    AbandonReply(scene, reply, status == ReplyCode::Ok ? answerEnds : 1);
    return complaint;
}

// The request is not sent while what is left of an earlier reply does not come.
Complaint SendAndRead(Reply& reply, StreamScene& scene, const Request& request) {
    if (scene.replyAbandoned) {
        // On success this also starts the Reply afresh, so the time spent on skipping is not taken
        // from the new reply. If it fails, nothing is sent and the CSeq number stays as it was.
        const ReplyCode skipped = SkipAbandonedReply(reply);
        if (skipped == ReplyCode::TimedOut) return TimeoutText(scene, request);
        if (skipped == ReplyCode::Failed) return ServerErrorText(scene, reply.line);
    }
    WriteRequest(reply.inst->streamClient, scene, request);
    return ReadReply(reply, scene, request);
}

bool Ask(PluginInstance* inst, int index, const Request& request) {
    Reply reply{inst, index};
    const Complaint complaint = SendAndRead(reply, inst->streamClient.scenes[index], request);
    if (complaint) NoteFailure(inst, *complaint);
    return !complaint;
}

// Stops at the first scene that fails; those after it do not get the request. With no scene
// connected the result is true.
bool AskConnectedScenes(PluginInstance* inst, const Request& request) {
    for (int index = 0; index < std::ssize(StreamScenes(inst)); ++index) {
        if (inst->streamClient.scenes[index].connected && !Ask(inst, index, request)) return false;
    }
    return true;
}

bool Open(PluginInstance* inst, StreamScene& scene, Connection kind) {
    if (inst->streamClient.transport->connect(inst, scene, kind)) return true;
    const char* server = kind == kControlConnection ? "RTSP" : "DATA";
    NoteFailure(inst, Format("Connect error on %s-Server %s", server, scene.serverName.c_str()));
    return false;
}

}  // namespace

// The order within a scene is fixed: SETUP needs the control connection, and the data connection
// needs the port from SETUP's reply. After a failure nothing is closed here, and scenes set up
// earlier stay connected.
bool kv_setup(PluginInstance* inst) {
    for (int index = 0; index < std::ssize(StreamScenes(inst)); ++index) {
        StreamScene& scene = inst->streamClient.scenes[index];
        // A scene at its end gets no connection, and the later requests pass it over: with 100
        // frames, position 99 is still set up and 100 is not.
        if (scene.currentFrame >= scene.frameCount) continue;
        if (!Open(inst, scene, kControlConnection) || !Ask(inst, index, kSetup) ||
            !Open(inst, scene, kDataConnection)) {
            return false;
        }
        scene.connected = true;
    }
    return true;
}

bool kv_play(PluginInstance* inst) {
    // Makes the next frame to arrive restart the scene's clock and position from the start time.
    // Done before PLAY goes out, as frames may follow it at once.
    for (StreamScene& scene : StreamScenes(inst)) scene.firstFrameSeen = false;
    return AskConnectedScenes(inst, kPlay);
}

bool kv_pause(PluginInstance* inst) {
    return AskConnectedScenes(inst, kPause);
}

// Waits for each scene's reply in turn and ends at the first failure, unlike TearDownAtOnce.
bool kv_teardown(PluginInstance* inst) {
    return AskConnectedScenes(inst, kTeardown);
}

bool kv_setparameter(PluginInstance* inst) {
    return AskConnectedScenes(inst, kSetParameter);
}

bool kv_getparameter(PluginInstance* inst) {
    return AskConnectedScenes(inst, kGetParameter);
}

// One server's slowness costs the others nothing: each has had its TEARDOWN before any reply is awaited, and those
// that come after the time is up are not waited for.
void TearDownAtOnce(PluginInstance* inst) {
    StreamClientState& client = inst->streamClient;
    // One deadline for all scenes, covering both the writing and the replies.
    const uint32_t deadline = TickCount() + kEndAtOnceMs;
    for (StreamScene& scene : StreamScenes(inst)) {
        if (!scene.connected) continue;
        // Drops only what has already arrived; SkipAbandonedReply would wait for the rest and use
        // up the time of the other scenes.
        if (scene.replyAbandoned) DropAbandonedReply(inst, scene);
        // Each write gets what is left of the common time: with 300 ms to go, at most 300, and 0
        // once the deadline has passed.
        WriteRequest(client, scene, kTeardown, std::min(kServerTimeoutMs, MsUntil(deadline)));
    }
    for (int index = 0; index < std::ssize(StreamScenes(inst)); ++index) {
        StreamScene& scene = client.scenes[index];
        if (!scene.connected) continue;
        Reply reply{inst, index, deadline};
        // The complaint is dropped, so a late or odd answer is not noted as a failure here, though
        // getevent still notes a connection that fails.
        ReadReply(reply, scene, kTeardown);
    }
}

}  // namespace korvala
