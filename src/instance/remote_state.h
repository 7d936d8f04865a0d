// An instance's part in a collaboration: as a server for up to five peers, as the client of one server, or both.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/lock.h"
#include "platform/socket.h"

namespace korvala {

struct PeerConnection;
struct Listener;

// Connections are numbered: first the server's slots, then the one to our own server.
inline constexpr int kServerSlots = 5;
inline constexpr int kClientConnection = kServerSlots;
inline constexpr int kNoConnection = -1;

using ConnectionTable = std::array<std::shared_ptr<PeerConnection>, kServerSlots + 1>;

// A message that has been applied, and the way by which it came.
struct AppliedMessage {
    Endpoint origin;
    uint32_t sequence = 0;
    size_t contentHash = 0;
    int connection = kNoConnection;
    int hops = 0;
};

struct RemoteState {
    uint16_t ownPort = 0;
    bool startServer = false;  // the page asks for it, as soon as there is a window
    bool serverActive = false;
    std::shared_ptr<Listener> listener;
    std::array<std::string, kServerSlots> slotHost;
    std::array<uint16_t, kServerSlots> slotPort{};  // 0 while the slot is free

    std::string destinationHost;
    uint16_t destinationPort = 0;
    bool connected = false;

    std::deque<AppliedMessage> recentMessages;  // the oldest first

    int peerReceipts = 0;                        // being applied now, one inside the box of another
    std::vector<std::string> boxedPeerFailures;  // told in a box once already, for the instance's life

    // The window thread changes what follows under this lock, and the reader threads read it under it.
    Lock lock;
    ConnectionTable connections;  // null where none is open
    uint16_t serverPort = 0;      // 0 while the server is stopped
    Endpoint clientEndpoint;      // our end of the client connection; zeros without one
};

}  // namespace korvala
