/*
 * Wraps Winsock so that the sockets opened or accepted here are non-blocking and waits on them go
 * through select. OpenSocket starts Winsock on demand, and both it and Accept pass the new handle
 * through Adopt, which prepares it or closes it. Receive and SendSome turn Winsock's results into
 * byte counts or negative codes; SendAll and Connect build their timed waits on top. SocketWaker
 * is a datagram socket connected to itself, so a wake from another thread makes it readable in
 * WaitForSockets. Name look-ups by address run on a thread of their own.
 */
#include "platform/socket.h"

#include <winsock2.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>

namespace korvala {
namespace {

constexpr WORD kWinsockVersion = MAKEWORD(2, 2);
constexpr DWORD kNameLookUpMs = 2000;

// True while this module holds its one count on Winsock. LookUpHostName also uses its address to
// find the module.
std::atomic<bool> winsockStarted = false;

// Winsock counts its users, so of two threads that get here together the second gives its count back.
void StartSockets() {
    WSADATA data;
    if (winsockStarted || WSAStartup(kWinsockVersion, &data) != 0) return;
    if (winsockStarted.exchange(true)) WSACleanup();
}

sockaddr_in ToSystem(Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    address.sin_addr.s_addr = htonl(endpoint.address);
    return address;
}

// For bind and connect.
int CallWithEndpoint(decltype(&bind) call, const Socket& socket, Endpoint endpoint) {
    const sockaddr_in address = ToSystem(endpoint);
    return call(socket.handle(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// For getsockname and getpeername.
Endpoint QueryEndpoint(decltype(&getsockname) query, const Socket& socket) {
    sockaddr_in address{};
    int size = sizeof address;
    // An endpoint of zeros stands for failure, for example when the peer of an unconnected socket
    // is asked for.
    if (query(socket.handle(), reinterpret_cast<sockaddr*>(&address), &size) != 0) return {};
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// A program that the browser starts must not inherit the socket: it would keep the connection open.
Socket Adopt(SOCKET handle) {
    // Owned from the start, so that each return below either hands the handle on or has closed it.
    Socket socket(handle);
    if (!socket.isOpen()) return socket;
    SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
    u_long nonBlocking = 1;
    // A socket that could block must not get out, so this failure looks to the caller like a
    // socket that never opened.
    if (ioctlsocket(handle, FIONBIO, &nonBlocking) != 0) socket.close();
    return socket;
}

Socket OpenSocket(int type) {
    StartSockets();
    return Adopt(socket(AF_INET, type, 0));
}

bool SetOption(const Socket& socket, int level, int name, int value) {
    return setsockopt(socket.handle(), level, name, reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

// Winsock takes lengths as int. A longer span is cut to INT_MAX, and the caller learns from the
// returned count how much was moved.
int TransferSize(size_t size) {
    return static_cast<int>(std::min<size_t>(size, INT_MAX));
}

// Must directly follow the Winsock call, since another call could replace the thread's error.
// Would-block and interrupted calls may be tried again; other errors count as a failed connection.
int TransferResult(int result) {
    if (result >= 0) return result;
    const int error = WSAGetLastError();
    return error == WSAEWOULDBLOCK || error == WSAEINTR ? kSocketNotReady : kSocketFailed;
}

int Select(fd_set* read, fd_set* write, fd_set* failed, uint32_t timeoutMs) {
    // Whole seconds and the rest in microseconds: 2500 ms becomes 2 and 500000. A null timeout
    // makes select wait without limit, and Winsock ignores its first argument.
    timeval timeout{static_cast<long>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000 * 1000)};
    return select(0, read, write, failed, timeoutMs == kWaitForever ? nullptr : &timeout);
}

// Owned by the look-up thread once that has started. The name is shared with the waiting caller,
// so either side may finish first without leaving the other a dangling pointer.
struct NameLookUp {
    u_long address;  // in network byte order
    std::shared_ptr<std::optional<std::string>> name;
    HMODULE module = nullptr;
};

// May outlast the plug-in's shutdown, so it has its own holds on Winsock and on the module.
DWORD WINAPI RunNameLookUp(void* argument) {
    std::unique_ptr<NameLookUp> lookUp(static_cast<NameLookUp*>(argument));
    if (WSADATA data; WSAStartup(kWinsockVersion, &data) == 0) {
        const auto address = reinterpret_cast<const char*>(&lookUp->address);
        if (const hostent* found = gethostbyaddr(address, sizeof lookUp->address, AF_INET)) {
            *lookUp->name = found->h_name;
        }
        WSACleanup();
    }
    // Copied out because the record is freed next. FreeLibraryAndExitThread does not return, so a
    // destructor left for the end of the function would not run.
    const HMODULE module = lookUp->module;
    lookUp.reset();
    // Drops the hold and ends the thread in one system call. After a plain FreeLibrary the code to
    // return to might be unmapped.
    FreeLibraryAndExitThread(module, 0);
}

}  // namespace

void StopSockets() {
    // The exchange lets one caller give the count back; a second call, or one before the first
    // use, does nothing.
    if (winsockStarted.exchange(false)) WSACleanup();
}

std::string SocketErrorText() {
    // Read first, because FormatMessageA may change the thread's last error.
    const int error = WSAGetLastError();
    char text[256];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, sizeof text, nullptr);
    const std::string_view message(text, length);
    if (message.empty()) return "Socket error " + std::to_string(error);
    // System messages end in a line break, which is trimmed. If nothing else is there, npos + 1
    // wraps to 0 and the result is empty.
    return std::string(message.substr(0, message.find_last_not_of(" \r\n") + 1));
}

std::optional<uint32_t> ParseDottedAddress(const std::string& text) {
    StartSockets();
    const unsigned long address = text.empty() ? INADDR_NONE : inet_addr(text.c_str());
    if (address == INADDR_NONE) return std::nullopt;
    return ntohl(address);
}

std::string DottedAddress(uint32_t address) {
    std::string text = std::to_string(address >> 24);
    // From the high byte down, the shift being done before the mask: 0x7F000001 gives 127, then
    // .0, .0 and .1.
    for (const int shift : {16, 8, 0}) text += '.' + std::to_string(address >> shift & 0xff);
    return text;
}

std::optional<Host> LookUpHost(const std::string& name) {
    StartSockets();
    const hostent* found = gethostbyname(name.c_str());
    if (!found || found->h_addrtype != AF_INET || !found->h_addr_list[0]) return std::nullopt;
    // Copied at once, since the hostent belongs to Winsock and the thread's next look-up
    // overwrites it.
    return Host{found->h_name, ntohl(reinterpret_cast<const in_addr*>(found->h_addr_list[0])->s_addr)};
}

// The name service cannot be interrupted, so it is asked on the one thread that is not joined. That thread shares only
// the answer, and keeps the module loaded until it ends.
std::optional<std::string> LookUpHostName(uint32_t address, const Event* stop) {
    const auto name = std::make_shared<std::optional<std::string>>();
    auto lookUp = std::make_unique<NameLookUp>(NameLookUp{htonl(address), name});
    const auto inThisModule = reinterpret_cast<const char*>(&winsockStarted);
    // Without the unchanged-refcount flag this adds a reference to the module. RunNameLookUp drops
    // it at its end, or the failure path below does when no thread starts.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, inThisModule, &lookUp->module)) return std::nullopt;

    const HANDLE thread = CreateThread(nullptr, 0, RunNameLookUp, lookUp.get(), 0, nullptr);
    if (!thread) {
        FreeLibrary(lookUp->module);
        return std::nullopt;
    }
    // The thread frees the record from now on. Until here the unique_ptr did so on the early
    // returns.
    lookUp.release();
    const HANDLE ends[] = {thread, stop ? stop->handle() : nullptr};
    // Only the end of the thread is WAIT_OBJECT_0; the stop event is one higher, and a timeout is
    // another value again. In those cases the thread may still be writing the name, so it must not
    // be read.
    const bool answered = WaitForMultipleObjects(stop ? 2 : 1, ends, FALSE, kNameLookUpMs) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return answered ? *name : std::nullopt;
}

Socket& Socket::operator=(Socket&& other) noexcept {
    // Taken before the close, so that a socket moved into itself survives: handle_ is then already
    // kNone, close does nothing, and the handle is put back.
    const uintptr_t handle = std::exchange(other.handle_, kNone);
    close();
    handle_ = handle;
    return *this;
}

// Keeps the error of the call whose failure made the owner give the socket up.
void Socket::close() {
    if (!isOpen()) return;
    const int error = WSAGetLastError();
    closesocket(std::exchange(handle_, kNone));
    WSASetLastError(error);
}

Socket OpenTcpSocket() {
    return OpenSocket(SOCK_STREAM);
}

bool SetSocketOption(const Socket& socket, SocketOption option, int value) {
    switch (option) {
        case SocketOption::SendBufferSize: return SetOption(socket, SOL_SOCKET, SO_SNDBUF, value);
        case SocketOption::ReceiveBufferSize: return SetOption(socket, SOL_SOCKET, SO_RCVBUF, value);
        case SocketOption::NoDelay: return SetOption(socket, IPPROTO_TCP, TCP_NODELAY, value);
    }
    return false;
}

ConnectResult Connect(const Socket& socket, Endpoint peer, uint32_t timeoutMs) {
    if (CallWithEndpoint(connect, socket, peer) == 0) return ConnectResult::Connected;
    // Would-block means that the connection is under way; any other error is final.
    if (WSAGetLastError() != WSAEWOULDBLOCK) return ConnectResult::Failed;

    // select reports a made connection in the write set and a refused one in the except set, so
    // the socket is put in both.
    fd_set connected{1, {socket.handle()}};
    fd_set failed = connected;
    const int ready = Select(nullptr, &connected, &failed, timeoutMs);
    if (ready == 0) return ConnectResult::TimedOut;
    return ready > 0 && !FD_ISSET(socket.handle(), &failed) ? ConnectResult::Connected : ConnectResult::Failed;
}

// No SO_REUSEADDR: on Windows it would let this socket take over a port that is in use.
bool Bind(const Socket& socket, Endpoint local) {
    return CallWithEndpoint(bind, socket, local) == 0;
}

bool Listen(const Socket& socket, int backlog) {
    return listen(socket.handle(), backlog) == 0;
}

Socket Accept(const Socket& listener) {
    return Adopt(accept(listener.handle(), nullptr, nullptr));
}

Endpoint LocalEndpoint(const Socket& socket) {
    return QueryEndpoint(getsockname, socket);
}

Endpoint PeerEndpoint(const Socket& socket) {
    return QueryEndpoint(getpeername, socket);
}

int Receive(const Socket& socket, std::span<std::byte> room) {
    return TransferResult(recv(socket.handle(), reinterpret_cast<char*>(room.data()), TransferSize(room.size()), 0));
}

int SendSome(const Socket& socket, std::span<const std::byte> bytes) {
    return TransferResult(
        send(socket.handle(), reinterpret_cast<const char*>(bytes.data()), TransferSize(bytes.size()), 0));
}

bool SendAll(const Socket& socket, std::span<const std::byte> bytes, uint32_t timeoutMs) {
    const DWORD start = GetTickCount();
    while (!bytes.empty()) {
        const int sent = SendSome(socket, bytes);
        if (sent == kSocketFailed) return false;
        if (sent > 0) {
            bytes = bytes.subspan(sent);
            continue;
        }
        // The unsigned difference stays right when the tick count wraps. The time limit covers the
        // whole send, not each wait, and with a limit of 0 the first call that is not ready ends
        // it.
        const DWORD elapsed = GetTickCount() - start;
        SocketWait wait{.socket = &socket, .wantsRead = false, .wantsWrite = true};
        if (elapsed >= timeoutMs || WaitForSockets({&wait, 1}, timeoutMs - elapsed) != WaitResult::Ready) return false;
    }
    return true;
}

bool SocketWaker::open() {
    socket_ = OpenSocket(SOCK_DGRAM);
    // Port 0 lets the system choose a free port, which LocalEndpoint then reads back. Once
    // connected to its own address, the socket receives datagrams from itself alone.
    if (!Bind(socket_, {INADDR_LOOPBACK, 0}) || CallWithEndpoint(connect, socket_, LocalEndpoint(socket_)) != 0) {
        socket_.close();
    }
    return socket_.isOpen();
}

void SocketWaker::wake() const {
    const std::byte signal[1]{};
    SendSome(socket_, signal);
}

WaitResult WaitForSockets(std::span<SocketWait> sockets, uint32_t timeoutMs, const SocketWaker* waker) {
    fd_set read{};
    fd_set write{};
    // An fd_set holds 64 handles by default; the waker's place leaves 63 for the caller.
    if (waker) FD_SET(waker->socket().handle(), &read);
    for (const SocketWait& wait : sockets) {
        if (!wait.socket || !wait.socket->isOpen()) continue;
        if (wait.wantsRead) FD_SET(wait.socket->handle(), &read);
        if (wait.wantsWrite) FD_SET(wait.socket->handle(), &write);
    }

    const int ready = Select(&read, &write, nullptr, timeoutMs);
    for (SocketWait& wait : sockets) {
        // Written for each entry, so nothing remains from an earlier wait. An entry that was
        // passed over is in neither set and comes out false.
        wait.readable = ready > 0 && wait.socket && FD_ISSET(wait.socket->handle(), &read);
        wait.writable = ready > 0 && wait.socket && FD_ISSET(wait.socket->handle(), &write);
    }
    if (ready <= 0) return ready == 0 ? WaitResult::TimedOut : WaitResult::Failed;
    if (!waker || !FD_ISSET(waker->socket().handle(), &read)) return WaitResult::Ready;

    // Emptied completely, so several wake-ups end one wait and not the next ones too. The loop
    // ends because the socket is non-blocking and Receive turns negative.
    std::byte signal[1];
    while (Receive(waker->socket(), signal) > 0) continue;
    return WaitResult::Woken;
}

WaitResult WaitUntilReadable(const Socket& socket, uint32_t timeoutMs) {
    SocketWait wait{.socket = &socket};
    return WaitForSockets({&wait, 1}, timeoutMs);
}

}  // namespace korvala
