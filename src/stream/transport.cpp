/*
 * Provides the two function tables through which a scene's connections are opened, read, written
 * and closed. The TCP table works on the socket that the scene holds for each kind of connection,
 * which kv_connect_tcp puts there. The ATM table touches no socket at all.
 */
#include "stream/transport.h"

#include "stream/failures.h"

namespace korvala {
namespace {

constexpr int kConnectAttempts = 4;

void SetSocketOptions(PluginInstance* inst, const Socket& socket) {
    const struct {
        SocketOption option;
        int value;
        const char* failure;
    } options[] = {
        {SocketOption::SendBufferSize, inst->socketBufferSize, "setsockopt(sndbuf) error"},
        {SocketOption::ReceiveBufferSize, inst->socketBufferSize, "setsockopt(rcvbuf) error"},
        {SocketOption::NoDelay, 1, "setsockopt(nodelay) error"},
    };
    for (const auto& [option, value, failure] : options) {
        // An option that cannot be set is noted, but the connection is still tried.
        if (!SetSocketOption(socket, option, value)) NoteFailure(inst, failure);
    }
}

bool kv_connect_tcp(PluginInstance* inst, StreamScene& scene, Connection kind) {
    // Only a refusal is worth another attempt: a host that keeps silent has held the window long enough.
    ConnectResult result = ConnectResult::Failed;
    // The result starts as Failed to let the first attempt in. Each attempt opens a new socket,
    // and any result other than Failed ends the loop.
    for (int attempt = 0; attempt < kConnectAttempts && result == ConnectResult::Failed; ++attempt) {
        Socket socket = OpenTcpSocket();
        if (!socket.isOpen()) return false;
        // Must come before Connect, since TCP settles its window scaling while connecting. A size
        // of 0 leaves the system's defaults, and Nagle's algorithm stays on as well.
        if (inst->socketBufferSize != 0) SetSocketOptions(inst, socket);
        result = Connect(socket, scene.addresses[kind], kServerTimeoutMs);
        if (result == ConnectResult::Connected) scene.sockets[kind] = std::move(socket);
    }
    if (result != ConnectResult::Connected) NoteFailure(inst, "kv_connect_tcp error");
    return result == ConnectResult::Connected;
}

void kv_close_tcp(StreamScene& scene, Connection kind) {
    scene.sockets[kind].close();
}

int kv_read_tcp(StreamScene& scene, Connection kind, std::span<std::byte> room) {
    return Receive(scene.sockets[kind], room);
}

void write_tcp(StreamScene& scene, Connection kind, std::string_view text, uint32_t timeoutMs) {
    SendAll(scene.sockets[kind], text, timeoutMs);
}

}  // namespace

const StreamTransport kTcpTransport = {kv_connect_tcp, kv_close_tcp, kv_read_tcp, write_tcp};

// Connecting reports success, but the first read reports a closed socket, so a scene looks like
// one whose server has hung up.
const StreamTransport kAtmTransport = {
    .connect = [](PluginInstance*, StreamScene&, Connection) { return true; },
    .close = [](StreamScene&, Connection) {},
    .read = [](StreamScene&, Connection, std::span<std::byte>) { return kSocketClosed; },
    .write = [](StreamScene&, Connection, std::string_view, uint32_t) {},
};

}  // namespace korvala
