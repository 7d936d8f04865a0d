// Starting and stopping the collaboration server, and connecting to another instance's. For the window thread. A start
// that fails has told the user why, in a message box where the user can do something about it.
#pragma once

#include "instance/instance.h"

namespace korvala {

// Listens on `ownPort`, unless the server is active already. Whoever connects is sent the present view.
bool Remote_OpenServerSocket(PluginInstance* inst);
// Closes the accepted connections too.
void Remote_StopServer(PluginInstance* inst);

// Connects to `destinationHost` and `destinationPort`, in place of the connection there may be, and puts that server
// first in the Remote Server List.
bool Remote_OpenClientSocket(PluginInstance* inst);
void Remote_CloseClientSocket(PluginInstance* inst);

// How Remote Configuration lists the peer on that slot of our server: its host and, in parentheses, its port.
std::string ConnectedClientText(const RemoteState& remote, int slot);

// From any thread: has the window thread close that connection, unless it has done so by then.
void CloseConnectionSoon(PluginInstance* inst, std::shared_ptr<PeerConnection> connection);

}  // namespace korvala
