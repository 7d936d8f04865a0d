#include "remote/receiver.h"

#include <algorithm>
#include <string_view>

#include "instance/handover.h"
#include "instance/log.h"
#include "remote/connections.h"
#include "remote/messages.h"
#include "remote/peer.h"
#include "remote/senders.h"

namespace korvala {
namespace {

// What one read brings is handed over as one batch, so a burst costs few hand-overs.
constexpr size_t kReadSize = 16 * 1024;
constexpr size_t kMaxRecentMessages = 1024;

using Batch = std::vector<RemoteMessage>;

// In a ring a message arrives once each way round, and a step such as "next camera" must be taken only once.
bool CameAnotherWay(RemoteState& remote, const RemoteMessage& message, int connection) {
    const RemoteHeader& header = message.header;
    const std::string_view payload(reinterpret_cast<const char*>(message.payload.data()), message.payload.size());
    const size_t contentHash = std::hash<std::string_view>()(payload) + static_cast<size_t>(header.code);

    const bool isCopy = std::ranges::any_of(remote.recentMessages, [&](const AppliedMessage& applied) {
        return applied.sequence == header.sequence && applied.origin == header.origin &&
               applied.contentHash == contentHash && (applied.connection != connection || applied.hops != header.hops);
    });
    if (isCopy) return true;

    // A copy that is too late to be known takes the view back, so the copies behind it have to be applied as well.
    std::erase_if(remote.recentMessages, [&](const AppliedMessage& applied) {
        return applied.sequence > header.sequence && applied.origin == header.origin;
    });
    if (remote.recentMessages.size() == kMaxRecentMessages) remote.recentMessages.pop_front();
    remote.recentMessages.push_back({header.origin, header.sequence, contentHash, connection, header.hops});
    return false;
}

// A receipt may close the connection, or show a box during which anything is closed or destroyed.
void ApplyBatch(PluginInstance* inst, const PeerConnection& from, const Batch& batch) {
    RemoteState& remote = inst->remoteState;
    for (const RemoteMessage& message : batch) {
        if (remote.connections[from.number].get() != &from) return;
        if (!CameAnotherWay(remote, message, from.number)) ApplyMessage(inst, message, from.number);
    }
}

// False when the connection has been stopped meanwhile.
bool Deliver(PluginInstance* inst, const std::shared_ptr<PeerConnection>& from, Batch batch) {
    if (batch.empty()) return true;
    for (const std::shared_ptr<PeerConnection>& other : OpenConnections(inst)) {
        if (other && other != from) WaitForRoom(*other, from->stop);
    }
    Remote_Send(inst, batch, from->number);
    Task apply = [inst, from, batch = std::move(batch)] { ApplyBatch(inst, *from, batch); };
    return RunOnWindowThread(inst, std::move(apply), &from->stop.event()) && !from->stop.raised();
}

// Delivers the complete messages and leaves the beginning of the next. False when the connection is to end.
bool DeliverMessages(PluginInstance* inst, const std::shared_ptr<PeerConnection>& from,
                     std::span<const uint8_t>& bytes) {
    Batch batch;
    RemoteMessage message;
    Framing framing;
    while ((framing = TakeMessage(bytes, message)) == Framing::Complete) {
        if (message.header.hops == 0 || IsOwnOrigin(inst, message.header.origin)) continue;
        // No message of ours goes further, so a ring of instances cannot multiply one that claims more.
        message.header.hops = static_cast<uint8_t>(std::min(message.header.hops, kInitialHops) - 1);
        batch.push_back(message);
        // The view of a server that shows another scene must not reach our own clients.
        if (message.header.code == MessageCode::Url && !Deliver(inst, from, std::exchange(batch, {}))) return false;
    }
    if (!Deliver(inst, from, std::move(batch))) return false;

    if (framing == Framing::WrongVersion) InstanceLog(inst, "Remote_Receive: wrong protocol version\n");
    if (framing == Framing::TooLong) InstanceLog(inst, "Remote_Receive: msg payload too long\n");
    return framing == Framing::Incomplete;
}

// `rest` is what had come of the next message when the connection was closed or failed.
void LogEnd(PluginInstance* inst, int number, std::span<const uint8_t> rest, bool failed) {
    const int received = static_cast<int>(rest.size());
    const int payloadReceived = received - static_cast<int>(kRemoteHeaderSize);
    if (failed) {
        InstanceLog(inst, "Remote_Receive: read %s failed: %s\n", payloadReceived < 0 ? "header" : "payload",
                    SocketErrorText().c_str());
    } else if (received == 0) {
        InstanceLog(inst, "Remote_Receive: connection %d closed by peer\n", number);
    } else if (payloadReceived < 0) {
        InstanceLog(inst, "Remote_Receive: msg header too short: %d bytes\n", received);
    } else if (payloadReceived == 0) {
        InstanceLog(inst, "Remote_Receive: connection closed by peer\n");
    } else {
        RemoteMessage message;
        TakeMessage(rest, message);
        InstanceLog(inst, "Remote_Receive: code %d: msg payload too short: %d bytes received, expected %d bytes\n",
                    static_cast<int>(message.header.code), payloadReceived, static_cast<int>(message.payload.size()));
    }
}

// Waits for more bytes and handles the messages that they complete. False when the connection is to end.
bool Remote_Receive(PluginInstance* inst, const std::shared_ptr<PeerConnection>& from, std::vector<uint8_t>& pending) {
    if (!from->stop.waitFor({.socket = &from->socket})) return false;
    std::array<uint8_t, kReadSize> block;
    const int count = Receive(from->socket, std::as_writable_bytes(std::span(block)));
    if (count == kSocketNotReady) return true;
    if (count <= 0) {
        LogEnd(inst, from->number, pending, count == kSocketFailed);
        return false;
    }

    pending.insert(pending.end(), block.begin(), block.begin() + count);
    std::span<const uint8_t> rest = pending;
    if (!DeliverMessages(inst, from, rest)) return false;
    pending.erase(pending.begin(), pending.end() - std::ssize(rest));
    return true;
}

}  // namespace

void ReadCSCW(PluginInstance* inst, const std::shared_ptr<PeerConnection>& connection) {
    InstanceLog(inst, "ReadCSCW: receiving on socket %d\n", SocketNumber(connection->socket));
    std::vector<uint8_t> pending;
    while (Remote_Receive(inst, connection, pending)) continue;
    InstanceLog(inst, "ReadCSCW: end receiving on socket %d\n", SocketNumber(connection->socket));
    CloseConnectionSoon(inst, connection);
}

}  // namespace korvala
