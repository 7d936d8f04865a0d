// Telling the collaboration peers. Nothing here waits for a peer, and without one nothing is sent or logged.
#pragma once

#include <span>

#include "instance/instance.h"
#include "remote/messages.h"

namespace korvala {

// For the window thread.

// Builds a message of our own and sends it on every connection.
void Remote_Msg(PluginInstance* inst, MessageCode code, const Arguments& arguments = {});
// The option's present value, if it is one that the peers share.
void SendOptionRemote(PluginInstance* inst, SharedOption option);
// Those moves of the current object that are marked as changed, which they are no longer afterwards.
void SendChangedMovesRemote(PluginInstance* inst);
// Has the peers play from our `startTime`.
void PlayStreamRemote(PluginInstance* inst);
// Everything that a newcomer needs in order to see what we see.
void SendStateRemote(PluginInstance* inst);

// For any thread.

// Sends the messages as they are on every connection but the one that they came from, which is kNoConnection for our
// own. A connection that fails is closed.
void Remote_Send(PluginInstance* inst, std::span<const RemoteMessage> messages, int from);
// The writer thread of a connection.
void WriteCSCW(PluginInstance* inst, const std::shared_ptr<PeerConnection>& connection);

ConnectionTable OpenConnections(PluginInstance* inst);
// Whether a message with that origin is one that we built.
bool IsOwnOrigin(PluginInstance* inst, Endpoint origin);

}  // namespace korvala
