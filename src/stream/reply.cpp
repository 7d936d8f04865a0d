#include "stream/reply.h"

#include <utility>

#include "instance/text.h"
#include "stream/failures.h"
#include "stream/transport.h"

namespace korvala {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kMaxLineLength = 510;
constexpr size_t kReadSize = 255;

constexpr std::pair<std::string_view, ReplyCode> kLineKinds[] = {
    {"RTSP/1.0 200 OK", ReplyCode::Ok},
    {"Transport:", ReplyCode::Transport},
    {"CSeq:", ReplyCode::CSeq},
    {"Session:", ReplyCode::Session},
    {"frames/sec", ReplyCode::FramesPerSec},
    {"force_speed", ReplyCode::ForceSpeed},
    {"gui", ReplyCode::Gui},
    {"throughput", ReplyCode::Throughput},
};

ReplyCode Classify(std::string_view line) {
    for (const auto& [prefix, code] : kLineKinds) {
        if (line.starts_with(prefix)) return code;
    }
    return line.empty() ? ReplyCode::Empty : ReplyCode::Other;
}

// True when the line is complete. A CR at the end stays in the carry, since its LF may be in the next read.
bool MoveToLine(std::string& carry, std::string& line) {
    const size_t end = carry.find(kLineEnd);
    const bool complete = end != std::string::npos;
    const size_t length = complete ? end : carry.size() - carry.ends_with('\r');
    line.append(carry, 0, length);
    carry.erase(0, complete ? length + kLineEnd.size() : length);
    return complete;
}

// A wait that the reply's deadline ends, rather than silence, has cut the reply.
WaitResult rtsppoll(Reply& reply, const Socket& socket) {
    const uint32_t left = MsUntil(reply.deadline);
    const WaitResult result =
        left > 0 ? WaitUntilReadable(socket, std::min(kServerTimeoutMs, left)) : WaitResult::TimedOut;
    if (result == WaitResult::TimedOut) reply.cut = reply.cut || left <= kServerTimeoutMs;
    return result;
}

int ReadIntoCarry(PluginInstance* inst, StreamScene& scene) {
    char bytes[kReadSize];
    const int count =
        inst->streamClient.transport->read(scene, kControlConnection, std::as_writable_bytes(std::span(bytes)));
    if (count > 0) scene.replyCarry.append(bytes, count);
    return count;
}

// What has been read of the line is not quoted: it may be anything.
ReplyCode Fail(Reply& reply, std::string text) {
    NoteFailure(reply.inst, std::move(text));
    reply.line.clear();
    return ReplyCode::Failed;
}

}  // namespace

ReplyCode getevent(Reply& reply) {
    StreamScene& scene = reply.inst->streamClient.scenes[reply.scene];
    const Socket& socket = scene.sockets[kControlConnection];
    reply.line.clear();
    if (++reply.lineCount > kMaxReplyLines) {
        reply.cut = true;
        return ReplyCode::TimedOut;
    }
    for (;;) {
        const bool complete = MoveToLine(scene.replyCarry, reply.line);
        if (reply.line.size() > kMaxLineLength) {
            // The rest of a stale line, if it has any, reads as another line.
            if (reply.stale) return ReplyCode::Other;
            return Fail(reply, complete ? "getevent:\nbuffer overflow B" : "getevent:\nbuffer overflow A");
        }
        if (complete) {
            const ReplyCode code = Classify(reply.line);
            reply.emptyLines += code == ReplyCode::Empty;
            return code;
        }

        if (!socket.isOpen()) return Fail(reply, "getevent:\nrtsp_filedescriptor=0");
        const WaitResult wait = rtsppoll(reply, socket);
        if (wait == WaitResult::Failed) return Fail(reply, "rtsppoll:\n" + SocketErrorText());
        if (wait != WaitResult::Ready) {
            // The line goes back, so that whoever reads on finds it whole.
            reply.cut = reply.cut || !reply.line.empty() || !scene.replyCarry.empty();
            scene.replyCarry.insert(0, std::exchange(reply.line, {}));
            return ReplyCode::TimedOut;
        }
        const int count = ReadIntoCarry(reply.inst, scene);
        if (count == kSocketFailed) return Fail(reply, "getevent:\nkv_read error");
        if (count == kSocketClosed) {
            return Fail(reply, Format("QSF Stream number %d:\nRTSP connection closed.", reply.scene));
        }
    }
}

void kv_drain_reply(Reply& reply) {
    for (;;) {
        const ReplyCode code = getevent(reply);
        if (code == ReplyCode::Empty || code == ReplyCode::TimedOut || code == ReplyCode::Other ||
            code == ReplyCode::Failed) {
            return;
        }
    }
}

ReplyCode SkipAbandonedReply(Reply& reply) {
    StreamScene& scene = reply.inst->streamClient.scenes[reply.scene];
    reply.stale = true;
    while (scene.staleReplyEnds > 0) {
        const ReplyCode code = getevent(reply);
        if (code == ReplyCode::TimedOut || code == ReplyCode::Failed) {
            // One request is lost to it, and no more: the next one starts from whatever has come by then.
            scene.staleReplyEnds = 0;
            scene.staleStatusDue = false;
            scene.replyCarry.clear();
            return code;
        }
        // A refusal ends with its header, whatever it refuses.
        if (std::exchange(scene.staleStatusDue, false) && code != ReplyCode::Ok) scene.staleReplyEnds = 1;
        scene.staleReplyEnds -= code == ReplyCode::Empty;
    }
    DropAbandonedReply(reply.inst, scene);
    // The reply to the request has a time of its own.
    reply = Reply{reply.inst, reply.scene};
    return ReplyCode::Empty;
}

void DropAbandonedReply(PluginInstance* inst, StreamScene& scene) {
    for (int reads = 0; reads < kMaxReplyLines && ReadIntoCarry(inst, scene) > 0; ++reads) continue;
    scene.replyCarry.clear();
    scene.replyAbandoned = scene.staleStatusDue = false;
    scene.staleReplyEnds = 0;
}

std::optional<std::string_view> ValueOfLine(std::string_view line) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    return line.substr(blank + 1);
}

std::optional<TransportReply> kv_parse_transport(std::string_view line) {
    constexpr std::string_view kKey = "Transport: ";
    if (!ValueOfLine(line) || line.size() < kKey.size()) return std::nullopt;
    TextReader in(line.substr(kKey.size()));
    TransportReply transport{in.until(';')};
    while (!in.atEnd()) {
        if (!in.skip("server_port=")) return std::nullopt;
        transport.serverPort = static_cast<uint16_t>(LeadingInteger(in.until(';')));
    }
    return transport;
}

}  // namespace korvala
