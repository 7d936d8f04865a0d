/*
 * Queues outgoing bytes per connection and sends them without blocking the sender. SendBytes tries
 * the socket at once and leaves the remainder to the writer thread in WriteBacklog, while
 * WaitForRoom slows a relaying thread down. They share the backlog and its flags under the
 * connection's lock, and ShutDown ends both threads before it closes the socket.
 */
#include "remote/peer.h"

#include "platform/clock.h"

namespace korvala {
namespace {

// From this size a peer counts as behind. Beyond kMaxBacklog the connection fails.
constexpr size_t kLargeBacklog = 128 * 1024;
constexpr size_t kMaxBacklog = 1024 * 1024;
constexpr uint32_t kPatienceMilliseconds = 2000;
constexpr uint32_t kRoomPollMilliseconds = 2;

SendFailure Fail(PeerConnection& connection, std::string reason) {
    connection.failed = true;
    connection.backlog.clear();
    return reason;
}

// Sends what can be sent without waiting. The caller holds the lock.
SendFailure Flush(PeerConnection& connection) {
    std::vector<uint8_t>& backlog = connection.backlog;
    if (!backlog.empty()) {
        const int sent = SendSome(connection.socket, std::as_bytes(std::span(backlog)));
        if (sent == kSocketFailed) return Fail(connection, SocketErrorText());
        // Of 100 queued bytes, 40 taken by the system leave 60 for the next call.
        if (sent > 0) backlog.erase(backlog.begin(), backlog.begin() + sent);
    }
    if (backlog.size() < kLargeBacklog) connection.behindSince.reset();
    return std::nullopt;
}

bool IsWorthWaitingFor(PeerConnection& connection) {
    const LockGuard locked(connection.lock);
    return !connection.failed && connection.behindSince &&
           TickCount() - *connection.behindSince < kPatienceMilliseconds;
}

}  // namespace

// The event ends waits on events and the waker ends waits on sockets, so both are needed.
void StopSignal::raise() {
    event_.set();
    waker_.wake();
}

// The waker is watched as a plain socket, so that its wake-up is never used up and reaches every thread.
bool StopSignal::waitFor(SocketWait socket) const {
    SocketWait sockets[] = {socket, {.socket = &waker_.socket()}};
    return WaitForSockets(sockets, kWaitForever) == WaitResult::Ready && !sockets[1].readable;
}

SendFailure SendBytes(PeerConnection& connection, std::span<const uint8_t> bytes) {
    const LockGuard locked(connection.lock);
    // The call that found the failure has reported it already.
    if (connection.failed) return std::nullopt;
    std::vector<uint8_t>& backlog = connection.backlog;
    if (backlog.size() + bytes.size() > kMaxBacklog) return Fail(connection, "the peer does not read");

    // While older bytes are queued, new ones must only line up behind them to keep their order.
    const bool writerBusy = !backlog.empty();
    backlog.insert(backlog.end(), bytes.begin(), bytes.end());
    if (!writerBusy) {
        if (SendFailure failure = Flush(connection)) return failure;
        if (!backlog.empty()) connection.backlogWaiting.set();
    }
    if (backlog.size() >= kLargeBacklog && !connection.behindSince) connection.behindSince = TickCount();
    return std::nullopt;
}

SendFailure WriteBacklog(PeerConnection& connection) {
    const SocketWait writable{.socket = &connection.socket, .wantsRead = false, .wantsWrite = true};
    while (connection.backlogWaiting.wait(kWaitForever) && connection.stop.waitFor(writable)) {
        const LockGuard locked(connection.lock);
        // The connection may have failed during the waits, which hold no lock.
        if (connection.failed) break;
        if (SendFailure failure = Flush(connection)) return failure;
        if (connection.backlog.empty()) connection.backlogWaiting.reset();
    }
    return std::nullopt;
}

void WaitForRoom(PeerConnection& connection, const StopSignal& stop) {
    while (IsWorthWaitingFor(connection) && !stop.event().wait(kRoomPollMilliseconds)) continue;
}

void ShutDown(PeerConnection& connection) {
    {
        const LockGuard locked(connection.lock);
        connection.failed = true;
        connection.backlogWaiting.set();
    }
    connection.stop.raise();
    // Both threads use the socket, so they must have ended before it is closed.
    JoinThread(connection.reader);
    JoinThread(connection.writer);
    connection.socket.close();
}

}  // namespace korvala
