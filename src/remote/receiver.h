// The way of a peer's messages: the connection's reader thread takes them from the socket and relays them to the other
// peers, and the window thread applies them. The reader waits for that, which is what holds a flood back.
#pragma once

#include <memory>

#include "instance/instance.h"

namespace korvala {

// The reader thread. When the peer ends or breaks the connection or the protocol, it has the connection closed.
void ReadCSCW(PluginInstance* inst, const std::shared_ptr<PeerConnection>& connection);

}  // namespace korvala
