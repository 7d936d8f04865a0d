// TCP over IPv4. No socket ever blocks: every wait is explicit, and is either bounded or can be ended by another
// thread. Winsock is started at the first use, whether or not the browser has done so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/thread.h"

namespace korvala {

// Gives Winsock back before the module is unloaded. Every socket has been closed.
void StopSockets();

// The system's text for the latest failure of a call of this file on this thread.
std::string SocketErrorText();

// Addresses and ports are in host byte order everywhere.
struct Endpoint {
    uint32_t address = 0;  // to a listener, 0 is every address of this machine
    uint16_t port = 0;

    bool operator==(const Endpoint&) const = default;
};

struct Host {
    std::string name;  // the official one
    uint32_t address = 0;
};

std::optional<uint32_t> ParseDottedAddress(const std::string& text);
std::string DottedAddress(uint32_t address);

// Asks the name service, and takes as long as that does.
std::optional<Host> LookUpHost(const std::string& name);
// The name is only ever shown, so this gives up after two seconds, or as soon as `stop` is set.
std::optional<std::string> LookUpHostName(uint32_t address, const Event* stop = nullptr);

// Owns a socket of the system. One thread may receive while another sends, but none may use it while it is closed.
class Socket {
public:
    Socket() = default;
    explicit Socket(uintptr_t handle) : handle_(handle) {}
    Socket(Socket&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}
    Socket& operator=(Socket&& other) noexcept;
    ~Socket() { close(); }

    void close();
    bool isOpen() const { return handle_ != kNone; }
    uintptr_t handle() const { return handle_; }

private:
    static constexpr uintptr_t kNone = ~uintptr_t{0};
    uintptr_t handle_ = kNone;
};

// Not open on failure.
Socket OpenTcpSocket();

enum class SocketOption { SendBufferSize, ReceiveBufferSize, NoDelay };

bool SetSocketOption(const Socket& socket, SocketOption option, int value);

enum class ConnectResult { Connected, Failed, TimedOut };

// A socket that did not connect is good for nothing but closing.
ConnectResult Connect(const Socket& socket, Endpoint peer, uint32_t timeoutMs);

// Fails when another socket listens on that port, but not for the connections that an earlier listener left behind.
bool Bind(const Socket& socket, Endpoint local);
bool Listen(const Socket& socket, int backlog);

// The next waiting connection; not open when there is none. A listener is readable when there is one.
Socket Accept(const Socket& listener);

Endpoint LocalEndpoint(const Socket& socket);
Endpoint PeerEndpoint(const Socket& socket);

// What SendSome and Receive return in place of a count of bytes.
constexpr int kSocketClosed = 0;  // Receive only: the peer has sent all it will
constexpr int kSocketFailed = -1;
constexpr int kSocketNotReady = -2;

// Both move as many bytes as can be moved without waiting. The span is not empty.
int Receive(const Socket& socket, std::span<std::byte> room);
int SendSome(const Socket& socket, std::span<const std::byte> bytes);

// False when the connection broke or the time ran out; the peer may then have received a part.
bool SendAll(const Socket& socket, std::span<const std::byte> bytes, uint32_t timeoutMs);

inline bool SendAll(const Socket& socket, std::string_view text, uint32_t timeoutMs) {
    return SendAll(socket, std::as_bytes(std::span(text)), timeoutMs);
}

// Lets any thread end another's WaitForSockets. A wake-up that comes before the wait is kept for it.
class SocketWaker {
public:
    [[nodiscard]] bool open();
    void close() { socket_.close(); }
    void wake() const;
    const Socket& socket() const { return socket_; }

private:
    Socket socket_;  // sends datagrams to itself
};

struct SocketWait {
    const Socket* socket = nullptr;  // passed over when null or not open
    bool wantsRead = true;
    bool wantsWrite = false;
    // The results. A connection that has ended or broken counts as ready: the next call on it tells.
    bool readable = false;
    bool writable = false;
};

enum class WaitResult { Ready, Woken, TimedOut, Failed };

// Waits on at most 63 sockets. Woken uses the wake-ups up, and sockets may be marked ready then too.
WaitResult WaitForSockets(std::span<SocketWait> sockets, uint32_t timeoutMs, const SocketWaker* waker = nullptr);

WaitResult WaitUntilReadable(const Socket& socket, uint32_t timeoutMs);

}  // namespace korvala
