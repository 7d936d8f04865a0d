/*
 * Puts messages together byte by byte, exchanges them over a plain socket and brings instances
 * into a session with that socket or with each other. The writers make payloads, Message sets a
 * 16-byte header before one, and RawPeer sends the bytes and collects what comes back in
 * received_. From that store read cuts exact counts, next builds a message with two reads, and
 * readThrough repeats next. RemoteTest starts and connects instances through page parameters and
 * command lines, and its join and sync poll for a marker value that was sent last.
 */
#include "remote/fixture.h"

#include "instance/commands.h"
#include "instance/numbers.h"
#include "scene_writer/scene_writer.h"

namespace korvala::test {
namespace {

constexpr uint32_t kConnectMilliseconds = 5000;
constexpr int kLastCodeOfView = 28;
constexpr int kSpecularIntensity = 30;
constexpr int kMaxLightIntensity = 200;  // percent

// Highest byte first. size is lowered before the shift uses it, so 0x1234 with size 2 shifts by 8,
// then by 0, and appends 0x12, 0x34. Higher bytes are cut off, and size must not exceed 4.
void Append(Bytes& bytes, uint32_t value, int size) {
    while (size-- > 0) bytes.push_back(static_cast<uint8_t>(value >> 8 * size));
}

}  // namespace

Bytes Ints(std::initializer_list<int> values) {
    Bytes bytes;
    for (const int value : values) Append(bytes, value, 4);
    return bytes;
}

Bytes Floats(std::initializer_list<float> values) {
    Bytes bytes;
    for (const float value : values) Append(bytes, std::bit_cast<uint32_t>(value), 4);
    return bytes;
}

Bytes Text(std::string_view text) {
    Bytes bytes = ToBytes(text);
    bytes.push_back(0);
    return bytes;
}

Bytes WithCameras(int count) {
    SceneWriter scene;
    scene.header();
    for (int k = 0; k < count; ++k) scene.camera({.position = {k * 2.0f, 0, 10}});
    return ToBytes(scene.bytes());
}

Bytes Message::bytes() const {
    Bytes bytes{1, static_cast<uint8_t>(code), static_cast<uint8_t>(hops), 0};
    Append(bytes, origin.address, 4);
    Append(bytes, origin.port, 2);
    // The length field has two bytes, so a payload above 65535 bytes would announce a length other
    // than its own.
    Append(bytes, static_cast<uint32_t>(payload.size()), 2);
    Append(bytes, sequence, 4);
    for (const uint8_t byte : payload) bytes.push_back(byte);
    return bytes;
}

std::ostream& operator<<(std::ostream& out, const Message& message) {
    return out << "code " << message.code << " " << testing::PrintToString(message.bytes());
}

RawPeer RawPeer::ConnectTo(uint16_t port) {
    Socket socket = OpenTcpSocket();
    EXPECT_EQ(Connect(socket, {kLoopback, port}, kConnectMilliseconds), ConnectResult::Connected);
    SetSocketOption(socket, SocketOption::NoDelay, 1);
    return RawPeer(std::move(socket));
}

void RawPeer::send(const Bytes& bytes) {
    auto rest = std::as_bytes(std::span(bytes));
    // The socket may take only a part, so the rest is offered again. A failed socket ends the wait
    // too, without failing the test.
    EXPECT_TRUE(WaitUntil([&] {
        const int sent = SendSome(socket_, rest);
        if (sent > 0) rest = rest.subspan(sent);
        return rest.empty() || sent == kSocketFailed;
    }));
}

// False once the connection has ended.
bool RawPeer::receive() {
    std::array<uint8_t, 4096> block;
    const int count = Receive(socket_, std::as_writable_bytes(std::span(block)));
    if (count > 0) received_.insert(received_.end(), block.begin(), block.begin() + count);
    return count > 0 || count == kSocketNotReady;
}

Bytes RawPeer::read(size_t count) {
    if (received_.size() < count) {
        EXPECT_TRUE(WaitUntil([&] { return !receive() || received_.size() >= count; }));
    }
    EXPECT_GE(received_.size(), count);
    // A failed EXPECT lets the function run on, so missing bytes are filled with zeros to keep the
    // iterators below within the buffer.
    received_.resize(std::max(received_.size(), count));
    const Bytes bytes(received_.begin(), received_.begin() + count);
    received_.erase(received_.begin(), received_.begin() + count);
    return bytes;
}

Message RawPeer::next() {
    const Bytes header = read(kHeaderSize);
    EXPECT_EQ(header[0], 1);
    EXPECT_EQ(header[3], 0);
    return {header[1],
            read(BigEndian16(&header[10])),
            header[2],
            {BigEndian32(&header[4]), BigEndian16(&header[8])},
            BigEndian32(&header[12])};
}

// Stops on a failure as well, because after the connection has ended next would go on returning
// zero-filled messages. There is at least one message in the result.
std::vector<Message> RawPeer::readThrough(int code) {
    std::vector<Message> messages;
    do {
        messages.push_back(next());
    } while (messages.back().code != code && !testing::Test::HasFailure());
    return messages;
}

bool RawPeer::waitForClose() {
    return WaitUntil([&] { return !receive(); });
}

Plugin& RemoteTest::server(uint16_t port, const Bytes& scene) {
    Plugin& plugin = show(scene, {{"CSCW"}, {"OWNPORT", std::to_string(port)}});
    EXPECT_TRUE(WaitUntil([&] { return plugin.state().remoteState.serverActive; }));
    plugin.settle();
    return plugin;
}

void RemoteTest::connect(Plugin& client, uint16_t port, const std::string& hostName) {
    client.settle();
    for (const std::string& line :
         {"set collaboration $client_host " + hostName, "set collaboration $client_port " + std::to_string(port),
          std::string("set collaboration $client_enabled 1")}) {
        EXPECT_EQ(run(client, line).result, 0) << line;
    }
}

// The server sends its view last of all, so the client has it once it has that mark.
bool RemoteTest::join(Plugin& client, Plugin& server) {
    // A fresh mark for each join, 1001 first, so that a value left by an earlier view can't pass
    // for this one. It is set before the client connects.
    const std::string mark = std::to_string(++views_);
    EXPECT_EQ(run(server, "set stream $force_speed " + mark).result, 0);
    connect(client, server.state().remoteState.ownPort);
    return WaitUntil([&] { return run(client, "get stream $force_speed").reply == mark; });
}

RawPeer RemoteTest::joinRaw(uint16_t port) {
    RawPeer peer = RawPeer::ConnectTo(port);
    peer.readThrough(kLastCodeOfView);
    return peer;
}

RawPeer RemoteTest::serveRaw(Plugin& client, uint16_t port) {
    // Listening starts before the instance is told to connect, or the attempt could be refused.
    const Socket listener = OpenTcpSocket();
    EXPECT_TRUE(Bind(listener, {kLoopback, port}) && Listen(listener, 1));
    connect(client, port);
    EXPECT_EQ(WaitUntilReadable(listener, kConnectMilliseconds), WaitResult::Ready);
    return RawPeer(Accept(listener));
}

// The instance applies a peer's messages in order, and a command line sees the last.
bool RemoteTest::sync(Plugin& plugin, RawPeer& peer) {
    const std::string before = run(plugin, "get light $specular_intensity").reply;
    do {
        // Runs from 1 to 200 and back to 1, skipping the value in force: a marker equal to it
        // would be reported before the messages ahead of it are applied.
        marker_ = marker_ % kMaxLightIntensity + 1;
    } while (std::to_string(marker_) == before);
    peer.send(Message{kSpecularIntensity, Ints({marker_})});
    return WaitUntil([&] { return run(plugin, "get light $specular_intensity").reply == std::to_string(marker_); });
}

int RemoteTest::ClientCount(Plugin& server) {
    // A slot with port 0 counts as free.
    return kServerSlots - static_cast<int>(std::ranges::count(server.state().remoteState.slotPort, 0));
}

}  // namespace korvala::test
