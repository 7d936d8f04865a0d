// A streaming server for one scene that does what the test says. Unless told otherwise it answers every request
// properly and sends no frames.
//
//   ScriptedServer server;
//   Plugin& plugin = show(Description({server.scene()}), {}, kStreamedMime);
//   ASSERT_TRUE(server.waitFor("PLAY"));
//   server.send(frame.bytes());
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket.h"

namespace korvala::test {

// A different one at each call, so that every server has the control port to itself.
std::string FreshLoopbackAddress();

// Of scenes over TCP. Each is given by its lines, without the SCENEEND.
std::string Description(const std::vector<std::string>& scenes);

class ScriptedServer {
public:
    // What follows a reply: nothing, the end of the connection, or its last line again and again.
    enum class Then { Listen, HangUp, Repeat };

    ScriptedServer();
    ~ScriptedServer();

    const std::string host = FreshLoopbackAddress();
    // The lines that describe this server's scene: "rtsp://HOST/scene", 1000 frames at 10 a second.
    std::string scene() const;

    // Replaces the reply to the next request of that method. "{cseq}" stands for its number, "{port}" for the data
    // port.
    void replyOnce(const std::string& method, std::string reply, Then then = Then::Listen);
    // The same, byte by byte, each after that pause, until the client sends another request.
    void replySlowly(const std::string& method, std::string reply, std::chrono::milliseconds perByte);
    // The same, all at once after that silence, unless the client sends another request first.
    void replyLate(const std::string& method, std::string reply, std::chrono::milliseconds silence,
                   Then then = Then::Listen);
    // Byte by byte, each after that pause, and then its last line again and again, for as long as the client listens:
    // later requests are heard, and get no reply. The first byte may wait for a silence.
    void trickleForEver(const std::string& method, std::string reply, std::chrono::milliseconds perByte,
                        std::chrono::milliseconds silence = {});

    // Of all connections so far, in order.
    std::vector<std::string> requests() const;
    std::vector<std::string> methods() const;
    // Pumps messages until there have been that many requests of the method.
    [[nodiscard]] bool waitFor(const std::string& method, int count = 1) const;
    bool clientConnected() const { return clientConnected_; }

    // The data connection, which must be there. False when the client has closed it.
    bool send(std::string_view bytes);
    // All that the client has written to it.
    std::string received();
    void closeData();

private:
    struct Reply {
        std::string text;
        Then then = Then::Listen;
        std::chrono::milliseconds perByte{0};
        std::chrono::milliseconds silence{0};
        bool forEver = false;
    };

    // Takes in `next` what the client sends meanwhile.
    void sendReply(const Socket& control, const Reply& reply, std::string& next);
    // False when the server or the client ends, or when the client asks anew and so has given up on a reply that does
    // not go on for ever.
    bool pauseWhileSending(const Socket& control, const Reply& reply, std::chrono::milliseconds length,
                           std::string& next);
    void record(std::string request);

    void run();
    bool waitUntilReadable(const Socket& socket);
    void serve(const Socket& control);
    Reply replyTo(const std::string& request);
    const Socket& data();

    Socket listener_, dataListener_, data_;
    std::string received_;
    SocketWaker waker_;
    std::atomic<bool> stopping_ = false, clientConnected_ = false;

    mutable std::mutex mutex_;
    std::map<std::string, Reply> scripted_;
    std::vector<std::string> requests_;

    std::thread thread_;
};

}  // namespace korvala::test
