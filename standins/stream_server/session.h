// The server's side of one scene: it answers the requests of the control connection, and sends the frames of a
// simulation of its own over a data connection.
#pragma once

#include "platform/socket.h"

namespace korvala::server {

// Returns when the client has closed the control connection.
void ServeSession(Socket control, int sessionId);

}  // namespace korvala::server
