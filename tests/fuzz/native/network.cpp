// Sockets that play back what a target has put behind their port, and swallow what is sent.

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "instance/text.h"
#include "native/native.h"
#include "platform/socket.h"

namespace korvala {
namespace {

// The only address there is: the lookups and LocalEndpoint give this one, and Connect looks at the
// port alone.
constexpr uint32_t kLoopback = 0x7F000001;
constexpr uint16_t kLocalPort = 50000;

// A view of the bytes still to come, not a copy of them, so whoever owns them must keep them.
struct Playback {
    native::Bytes bytes;
    size_t pieceSize;
};

std::map<uint16_t, Playback> servers;
// The handle is the index. Entries are not taken out when a socket closes, so no handle is given
// twice until ForgetServers.
std::vector<std::optional<Playback>> links;  // by handle; nothing until it is connected

}  // namespace

void native::Serve(uint16_t port, Bytes bytes, size_t pieceSize) {
    // A piece of 0 bytes would make Receive return 0, which reads as the end of the connection
    // while bytes are still left.
    servers[port] = {bytes, std::max<size_t>(pieceSize, 1)};
}

// Handles count from 0 again afterwards, so a socket opened before must not be used any more.
void native::ForgetServers() {
    servers.clear();
    links.clear();
}

std::string SocketErrorText() {
    return "no network";
}

std::optional<uint32_t> ParseDottedAddress(const std::string& text) {
    return text == DottedAddress(kLoopback) ? std::optional(kLoopback) : std::nullopt;
}

std::string DottedAddress(uint32_t) {
    return "127.0.0.1";
}

std::optional<Host> LookUpHost(const std::string& name) {
    // The prefix is enough, so a longer name that begins with it is found too.
    return name.starts_with("localhost") ? std::optional(Host{name, kLoopback}) : std::nullopt;
}

std::optional<std::string> LookUpHostName(uint32_t, const Event*) {
    return std::nullopt;
}

Socket& Socket::operator=(Socket&& other) noexcept {
    // The handle that was held before is just dropped, as close does, and the other socket is left
    // closed.
    handle_ = std::exchange(other.handle_, kNone);
    return *this;
}

void Socket::close() {
    handle_ = kNone;
}

Socket OpenTcpSocket() {
    // The empty entry makes a socket that is open but not connected: Receive fails on it and no
    // wait finds it readable.
    links.emplace_back();
    return Socket(links.size() - 1);
}

bool SetSocketOption(const Socket&, SocketOption, int value) {
    return value > 0;
}

ConnectResult Connect(const Socket& socket, Endpoint peer, uint32_t) {
    if (!servers.contains(peer.port)) return ConnectResult::Failed;
    // A copy, so a second connection to the port starts at the first byte again.
    links[socket.handle()] = servers[peer.port];
    return ConnectResult::Connected;
}

bool Bind(const Socket&, Endpoint) {
    return true;
}

bool Listen(const Socket&, int) {
    return true;
}

Socket Accept(const Socket&) {
    return {};
}

Endpoint LocalEndpoint(const Socket&) {
    return {kLoopback, kLocalPort};
}

Endpoint PeerEndpoint(const Socket&) {
    return {};
}

// Takes the next piece off the link's own view. With 10 bytes in pieces of 4 the calls return 4,
// 4, 2 and then 0, the end of the connection.
int Receive(const Socket& socket, std::span<std::byte> room) {
    if (!socket.isOpen() || !links[socket.handle()]) return kSocketFailed;
    Playback& playback = *links[socket.handle()];
    const size_t size = std::min({room.size(), playback.pieceSize, playback.bytes.size()});
    std::ranges::copy(std::as_bytes(playback.bytes.first(size)), room.begin());
    playback.bytes = playback.bytes.subspan(size);
    return static_cast<int>(size);
}

int SendSome(const Socket&, std::span<const std::byte> bytes) {
    return static_cast<int>(bytes.size());
}

bool SendAll(const Socket&, std::span<const std::byte>, uint32_t) {
    return true;
}

bool SocketWaker::open() {
    // Never connected, so it stays unreadable. WaitForSockets does not look at the waker at all.
    socket_ = OpenTcpSocket();
    return true;
}

void SocketWaker::wake() const {}

// A wait that nothing would end fails instead.
WaitResult WaitForSockets(std::span<SocketWait> sockets, uint32_t, const SocketWaker*) {
    // The window thread's own waits give nobody a turn.
    if (native::Page* page = std::exchange(native::pageOfRunningThread, nullptr)) {
        // Runs before the sockets are looked at, so a connection that the pump makes or closes
        // counts in this wait.
        page->pump();
        native::pageOfRunningThread = page;
    }
    for (SocketWait& wait : sockets) {
        // A link whose bytes are used up stays readable, or its reader would never come to the 0
        // that ends the connection.
        wait.readable = wait.writable = wait.socket && wait.socket->isOpen() && links[wait.socket->handle()];
    }
    return std::ranges::any_of(sockets, &SocketWait::readable) ? WaitResult::Ready : WaitResult::Failed;
}

WaitResult WaitUntilReadable(const Socket& socket, uint32_t timeoutMs) {
    SocketWait wait{.socket = &socket};
    return WaitForSockets({&wait, 1}, timeoutMs);
}

}  // namespace korvala
