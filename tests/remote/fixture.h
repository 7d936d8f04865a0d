// The fixture for collaboration tests, and a peer that is no more than a socket. Messages are put together here byte by
// byte, without the module's own code.
#pragma once

#include <bit>

#include "instance/instance.h"
#include "platform/socket.h"
#include "support/plugin_test.h"

namespace korvala::test {

constexpr uint32_t kLoopback = 0x7F000001;
constexpr uint16_t kPort = 19090;
constexpr size_t kHeaderSize = 16;

Bytes Ints(std::initializer_list<int> values);
Bytes Floats(std::initializer_list<float> values);
Bytes Text(std::string_view text);

// A scene with that many cameras to step through.
Bytes WithCameras(int count);

struct Message {
    int code = 0;
    Bytes payload{};
    int hops = 5;
    Endpoint origin{0x0A000001, 4711};
    uint32_t sequence = 0;

    Bytes bytes() const;
    bool operator==(const Message&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Message& message);

// Its waits pump messages, and fail the test at the deadline.
class RawPeer {
public:
    explicit RawPeer(Socket socket) : socket_(std::move(socket)) {}
    static RawPeer ConnectTo(uint16_t port);

    const Socket& socket() const { return socket_; }
    void close() { socket_.close(); }

    void send(const Bytes& bytes);
    void send(const Message& message) { send(message.bytes()); }

    Bytes read(size_t count);
    Message next();
    // Up to and including the next one with that code.
    std::vector<Message> readThrough(int code);
    // Passes over whatever still comes.
    bool waitForClose();

private:
    bool receive();

    Socket socket_;
    Bytes received_;
};

class RemoteTest : public PluginTest {
protected:
    // An instance that listens on that port.
    Plugin& server(uint16_t port = kPort, const Bytes& scene = {});
    // Asks the instance to connect.
    void connect(Plugin& client, uint16_t port = kPort, const std::string& hostName = "127.0.0.1");
    // The same, and waits until the server's view has arrived.
    [[nodiscard]] bool join(Plugin& client, Plugin& server);
    // A raw client that has read the server's view.
    RawPeer joinRaw(uint16_t port = kPort);
    // A raw server to which the instance has connected.
    RawPeer serveRaw(Plugin& client, uint16_t port);

    // Returns when the instance has applied all that the peer has sent so far: false at the deadline. It changes the
    // specular intensity.
    [[nodiscard]] bool sync(Plugin& plugin, RawPeer& peer);

    static int ClientCount(Plugin& server);

private:
    int marker_ = 0;
    int views_ = 1000;  // marks of a server's view: no instance starts with such a force_speed
};

}  // namespace korvala::test
