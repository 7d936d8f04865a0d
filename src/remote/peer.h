// One open connection to a peer, and its sending side. Nobody who sends ever waits for the peer: what the system does
// not take at once is kept, up to a limit, for the connection's writer thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/lock.h"
#include "platform/socket.h"
#include "platform/thread.h"

namespace korvala {

// Ends every wait of the threads that serve a socket, now and from now on.
class StopSignal {
public:
    [[nodiscard]] bool open() { return waker_.open(); }
    void raise();
    bool raised() const { return event_.wait(0); }
    const Event& event() const { return event_; }

    // False when the signal came first.
    bool waitFor(SocketWait socket) const;

private:
    Event event_;
    SocketWaker waker_;
};

// Whoever relays to a connection shares it, so it may outlive its place in the instance's table; it is closed then.
struct PeerConnection {
    PeerConnection(Socket openSocket, int connectionNumber) : socket(std::move(openSocket)), number(connectionNumber) {}

    Socket socket;
    const int number;
    StopSignal stop;
    Thread reader, writer;

    // Bytes are queued and sent under this lock, so the messages of two threads never mix.
    Lock lock;
    std::vector<uint8_t> backlog;
    Event backlogWaiting;
    std::optional<uint32_t> behindSince;  // the tick since which the backlog has been large
    bool failed = false;                  // or closed: no sender touches the socket any more
};

// What the log calls a socket.
inline int SocketNumber(const Socket& socket) {
    return static_cast<int>(socket.handle());
}

// Why a connection has to be closed. Only the call that finds out says so.
using SendFailure = std::optional<std::string>;

// From any thread.
[[nodiscard]] SendFailure SendBytes(PeerConnection& connection, std::span<const uint8_t> bytes);

// The writer thread's work, until the connection is stopped or fails.
[[nodiscard]] SendFailure WriteBacklog(PeerConnection& connection);

// Lets a relaying thread keep to the pace of a slower peer, which one peer's flood would otherwise overrun. A peer that
// stays behind is not waited for any longer.
void WaitForRoom(PeerConnection& connection, const StopSignal& stop);

// Ends and joins its threads and closes the socket. For the window thread.
void ShutDown(PeerConnection& connection);

}  // namespace korvala
