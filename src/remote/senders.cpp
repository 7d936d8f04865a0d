/*
 * Builds this instance's own messages and sends messages, own or relayed, to the connected peers.
 * The senders read the present state and go through Remote_Msg, which logs, encodes and numbers
 * the message and passes it to Remote_Send; the reader thread enters at Remote_Send with what it
 * relays. Each message carries an origin and a sequence number, by which receivers recognise
 * copies and we recognise our own. A failed write does not close the connection on the spot but
 * asks the window thread to do it.
 */
#include "remote/senders.h"

#include <algorithm>
#include <utility>

#include "instance/log.h"
#include "remote/connections.h"
#include "remote/peer.h"
#include "render/object_moves.h"

namespace korvala {
namespace {

// The order in which SendStateRemote sends them. Each switch comes before its intensity, so that
// the receiver's Intensity handler tests the switch just sent.
constexpr SharedOption kLightOptions[] = {
    &PluginInstance::lighting,
    &PluginInstance::headLight,
    &PluginInstance::headLightIntensity,
    &PluginInstance::sceneLight,
    &PluginInstance::sceneLightIntensity,
    &PluginInstance::ambientLight,
    &PluginInstance::ambientLightIntensity,
    &PluginInstance::specularLight,
    &PluginInstance::specularLightIntensity,
    &PluginInstance::background,
    &PluginInstance::backgroundIntensity,
};

// Receivers tell copies by origin and sequence, so each message built needs a new number. No lock
// guards the counter, so messages have to be built on the window thread.
uint32_t nextSequence = 0;  // shared by all instances, which have one window thread

// The server listens on every address, so only a client connection tells which one is ours.
Endpoint OwnOrigin(RemoteState& remote) {
    const LockGuard locked(remote.lock);
    // The server's port comes first. With a client connection on port 51000 and a server on 2000
    // the origin has port 2000, and without the server it has 51000.
    return {remote.clientEndpoint.address, remote.serverPort != 0 ? remote.serverPort : remote.clientEndpoint.port};
}

RemoteHeader Remote_Header(PluginInstance* inst, MessageCode code) {
    return {.code = code, .origin = OwnOrigin(inst->remoteState), .sequence = nextSequence++};
}

bool HasPeers(const RemoteState& remote) {
    return std::ranges::any_of(remote.connections, [](const auto& connection) { return connection != nullptr; });
}

void LogBuilt(PluginInstance* inst, PayloadLayout layout, const RemoteMessage& message) {
    const int length = static_cast<int>(message.size());
    if (layout.count == 0) {
        InstanceLog(inst, "Remote_Msg: code %d, length %d bytes\n", static_cast<int>(message.header.code), length);
    } else {
        InstanceLog(inst, "Remote_%s%dMsg: length %d bytes\n", layout.type == PayloadLayout::Floats ? "Float" : "Int",
                    static_cast<int>(layout.count), length);
    }
}

// Runs on reader and writer threads too. These cannot shut the connection down themselves, because
// ShutDown joins them.
void GiveUp(PluginInstance* inst, const std::shared_ptr<PeerConnection>& connection, const std::string& reason) {
    InstanceLog(inst, "Remote_Send: write failed for connection %d: %s\n", connection->number, reason.c_str());
    CloseConnectionSoon(inst, connection);
}

// A scene's URL only travels away from a server. Our clients take it for our word and leave if it is not theirs, so one
// of them must not be able to send it to the others.
bool Carries(const RemoteMessage& message, int from, int to) {
    // What is left are the slots of our server. kNoConnection marks our own messages, and
    // kClientConnection those from the server we are connected to.
    const bool fromOurClient = from != kNoConnection && from != kClientConnection;
    return message.header.code != MessageCode::Url || (to != kClientConnection && !fromOurClient);
}

void SendOn(PluginInstance* inst, const std::shared_ptr<PeerConnection>& connection,
            std::span<const RemoteMessage> messages, int from) {
    // The whole batch goes into one buffer and one SendBytes call, so messages from another thread
    // cannot come in between.
    std::vector<uint8_t> bytes;
    for (const RemoteMessage& message : messages) {
        if (Carries(message, from, connection->number)) AppendMessage(bytes, message);
    }
    if (const SendFailure failure = SendBytes(*connection, bytes)) return GiveUp(inst, connection, *failure);
    // A second pass with the same filter, so that a message is logged as sent only when SendBytes
    // has reported no failure.
    for (const RemoteMessage& message : messages) {
        if (!Carries(message, from, connection->number)) continue;
        InstanceLog(inst, "Remote_Send: sent %d bytes on connection %d\n", static_cast<int>(message.size()),
                    connection->number);
    }
}

// The object number goes last, where SetQuatObject expects it. The index is not checked, so
// callers pass only valid objects.
void SetObjectRemote(PluginInstance* inst, int object) {
    const Quat q = inst->objectRotation[object].orientation;
    Remote_Msg(inst, MessageCode::ObjectRotation, Numbers(q.x, q.y, q.z, q.w, object));
}

// The view has one camera and one focal point, whichever object is being moved.
void SetFocalCamera(PluginInstance* inst) {
    const Quat q = inst->cameraRotation[kSceneObject].orientation;
    Remote_Msg(inst, MessageCode::CameraRotation, Numbers(q.x, q.y, q.z, q.w));
}

void SetFocalRemote(PluginInstance* inst) {
    const Quat q = inst->focalRotation[kSceneObject].orientation;
    Remote_Msg(inst, MessageCode::FocalRotation, Numbers(q.x, q.y, q.z, q.w));
}

void SetTranslationRemote(PluginInstance* inst, int object) {
    const Vec3 offset = inst->objectTranslation[object].offset;
    Remote_Msg(inst, MessageCode::Translation, Numbers(offset.x, offset.y, offset.z, object));
}

void SetScaleRemote(PluginInstance* inst, int object) {
    Remote_Msg(inst, MessageCode::Scale, Numbers(inst->objectScale[object].scale, object));
}

}  // namespace

void Remote_Msg(PluginInstance* inst, MessageCode code, const Arguments& arguments) {
    // Without a peer nothing is logged and no sequence number is used up.
    if (!HasPeers(inst->remoteState)) return;
    // Dereferenced without a test, so each code sent needs a row in the message table.
    const MessageType& type = *FindMessageType(code);
    if (type.sentAs) InstanceLog(inst, "%s\n", FillCall(type.sentAs, arguments).c_str());
    const RemoteMessage message{Remote_Header(inst, code), EncodePayload(type.payload, arguments)};
    LogBuilt(inst, type.payload, message);
    // With kNoConnection as the source, no connection is left out.
    Remote_Send(inst, {&message, 1}, kNoConnection);
}

void SendOptionRemote(PluginInstance* inst, SharedOption option) {
    // An option without a message of its own is not sent, so callers need not know which ones are
    // shared.
    if (const MessageType* type = FindMessageType(option)) Remote_Msg(inst, type->code, Numbers(inst->*option));
}

// Sends the moves of the current object that are marked as changed. Each mark is cleared as it is
// read, so one change is sent once, and it is cleared even when there is no peer.
void SendChangedMovesRemote(PluginInstance* inst) {
    const int object = inst->currentObject;
    if (!IsObject(object)) return;
    if (std::exchange(inst->objectRotation[object].changed, false)) SetObjectRemote(inst, object);
    // The mark is the current object's, but the rotation sent is the scene object's.
    if (std::exchange(inst->cameraRotation[object].changed, false)) SetFocalCamera(inst);
    if (std::exchange(inst->focalRotation[object].changed, false)) SetFocalRemote(inst);
    if (std::exchange(inst->objectTranslation[object].changed, false)) SetTranslationRemote(inst, object);
    if (std::exchange(inst->objectScale[object].changed, false)) SetScaleRemote(inst, object);
}

void PlayStreamRemote(PluginInstance* inst) {
    Remote_Msg(inst, MessageCode::PlayStream, Numbers(inst->streamClient.startTime));
}

// Brings peers to the present view by sending it piece by piece. It goes through Remote_Msg, so
// every connected peer gets it, not just one that has newly come.
void SendStateRemote(PluginInstance* inst) {
    // Has to be first: a client that checks the URL then leaves before it applies any of the view
    // that follows.
    Remote_Msg(inst, MessageCode::Url, {.text = inst->documentUrl});
    SendOptionRemote(inst, &PluginInstance::loopCameras);
    SendOptionRemote(inst, &PluginInstance::interpolate);
    Remote_Msg(inst, MessageCode::Camera, Numbers(inst->currentCamera));
    for (const SharedOption option : kLightOptions) SendOptionRemote(inst, option);
    // The scene object comes first, then the tools. The clamp keeps the object number within
    // kMaxTools whatever toolCount holds.
    for (int object = kSceneObject; object <= std::clamp(inst->toolCount, 0, kMaxTools); ++object) {
        SetObjectRemote(inst, object);
        SetTranslationRemote(inst, object);
        SetScaleRemote(inst, object);
        SetFocalCamera(inst);
        SetFocalRemote(inst);
    }
    Remote_Msg(inst, MessageCode::Complexity, Numbers(inst->streamClient.reduceComplexity));
    Remote_Msg(inst, MessageCode::ForceSpeed, Numbers(inst->streamClient.forceSpeed));
}

// Passes the messages to every open connection but the one they came from. It works on a copy of
// the table, so the table's lock is not held while sending.
void Remote_Send(PluginInstance* inst, std::span<const RemoteMessage> messages, int from) {
    for (const std::shared_ptr<PeerConnection>& connection : OpenConnections(inst)) {
        if (connection && connection->number != from) SendOn(inst, connection, messages, from);
    }
}

void WriteCSCW(PluginInstance* inst, const std::shared_ptr<PeerConnection>& connection) {
    if (const SendFailure failure = WriteBacklog(*connection)) GiveUp(inst, connection, *failure);
}

// The copy shares ownership, so a connection taken from it stays valid even if the window thread
// removes it from the table meanwhile.
ConnectionTable OpenConnections(PluginInstance* inst) {
    const LockGuard locked(inst->remoteState.lock);
    return inst->remoteState.connections;
}

// Messages that we built before our server started carry the client connection's own port.
bool IsOwnOrigin(PluginInstance* inst, Endpoint origin) {
    RemoteState& remote = inst->remoteState;
    const LockGuard locked(remote.lock);
    // Port 0 stands for no client connection and must not match. If a server on port 2000 starts
    // after a message went out under 51000, that message is still known as ours.
    return origin == OwnOrigin(remote) || (remote.clientEndpoint.port != 0 && origin == remote.clientEndpoint);
}

}  // namespace korvala
