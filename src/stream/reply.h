// Reading a server's reply from the control connection, line by line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "instance/instance.h"
#include "platform/clock.h"

namespace korvala {

enum class ReplyCode {
    Other,   // a line of no known kind
    Failed,  // no line, for a reason that has been noted
    Ok,
    Empty,
    TimedOut,
    Transport,
    CSeq,
    Session,
    FramesPerSec,
    ForceSpeed,
    Gui,
    Throughput,
};

// The window stands still while a reply is read. An honest one has some twenty lines, and comes all at once.
inline constexpr int kMaxReplyLines = 256;
inline constexpr uint32_t kMaxReplyMs = 10'000;

// Milliseconds from now to a tick count; 0 once it has passed.
inline uint32_t MsUntil(uint32_t tick) {
    const auto left = static_cast<int32_t>(tick - TickCount());
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

// One reply as it is being read.
struct Reply {
    PluginInstance* inst;
    int scene;
    uint32_t deadline = TickCount() + kMaxReplyMs;  // a tick count, after which it has timed out
    int lineCount = 0;
    std::string line{};  // the latest, without its CR LF
    bool cut = false;    // it timed out inside a line, or went on for too long: the rest may still come
    int emptyLines = 0;
    bool stale = false;  // it is being skipped, and none of its lines matters
};

// Reads the next line. A reply that goes on for too long, in time or in lines, has timed out, and so has one that stays
// silent for too long. A line that could not be read whole is dropped: `line` is then empty.
ReplyCode getevent(Reply& reply);

// Reads on to the end of the header, as long as the lines make sense.
void kv_drain_reply(Reply& reply);

// Before a request: reads what is left of a reply that was given up, up to its last empty line, whatever its lines
// hold, and drops what else has arrived, so that none of it is taken for the next reply. How many empty lines that
// is, its status tells: only an answer to GET_PARAMETER has a body. The result is Empty once it has been skipped;
// TimedOut when it does not come in time, and Failed when the connection fails, which has been noted.
ReplyCode SkipAbandonedReply(Reply& reply);

// Drops what has arrived of a reply that was given up, without waiting for the rest.
void DropAbandonedReply(PluginInstance* inst, StreamScene& scene);

// The text behind the line's first blank.
std::optional<std::string_view> ValueOfLine(std::string_view line);

struct TransportReply {
    std::string_view transportEcho;
    uint16_t serverPort = kDefaultDataPort;
};

// "Transport: NAME;server_port=PORT". No other parameter is allowed.
std::optional<TransportReply> kv_parse_transport(std::string_view line);

}  // namespace korvala
