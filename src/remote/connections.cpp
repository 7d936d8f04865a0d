/*
 * Manages an instance's TCP links to remote peers: it listens for incoming clients, connects out
 * to one server, and closes both kinds. An accept thread takes in sockets but leaves the choice of
 * slot and the admission to the window thread, so the connection table is changed in one place.
 * Both directions meet in OpenConnection, which starts a writer and a reader thread for each peer,
 * and in CloseConnection, which ends them. The window thread reads the table freely and takes the
 * lock to change what other threads may look at. Stopping the server ends the accept thread before
 * the slots are emptied, so that no client slips in behind.
 */
#include "remote/connections.h"

#include <algorithm>
#include <utility>

#include "instance/handover.h"
#include "instance/log.h"
#include "instance/settings.h"
#include "instance/window_services.h"
#include "platform/browser.h"
#include "platform/message_box.h"
#include "remote/peer.h"
#include "remote/receiver.h"
#include "remote/senders.h"

namespace korvala {

// Shared between RemoteState, the accept thread and the admission tasks still in the queue.
// Whoever lets go last frees it, so a late task can still ask whether the server has stopped.
struct Listener {
    Socket socket;
    StopSignal stop;
    Thread acceptThread;
};

namespace {

constexpr int kListenBacklog = 5;
// The window waits for the connection, as long as it does for a streaming server.
constexpr uint32_t kConnectMilliseconds = 3'000;
// Keeps an error that persists from turning the accept loop into a busy one.
constexpr uint32_t kAcceptRetryMilliseconds = 100;
// Left to itself the system may buffer megabytes, which hides for a long time whether a peer still reads.
constexpr int kSendBufferSize = 64 * 1024;
constexpr int kServerListIndent = 31;

// Enters the connection in the table and starts its threads.
bool OpenConnection(PluginInstance* inst, const std::shared_ptr<PeerConnection>& connection) {
    SetSocketOption(connection->socket, SocketOption::SendBufferSize, kSendBufferSize);
    // Each thread's function holds its own reference to the connection, but only a plain pointer
    // to the instance, so connections must be closed before the instance is released. The signal
    // is opened first because both threads are ended through it.
    if (!connection->stop.open() || !StartThread(connection->writer, [=] { WriteCSCW(inst, connection); }) ||
        !StartThread(connection->reader, [=] { ReadCSCW(inst, connection); })) {
        ShutDown(*connection);
        return false;
    }
    // The entry is made only once both threads run, so a failed start leaves the slot free. The
    // threads may therefore be at work before the table knows their connection.
    const LockGuard locked(inst->remoteState.lock);
    inst->remoteState.connections[connection->number] = connection;
    return true;
}

// The entry must not be null. ShutDown runs before the lock is taken, so a thread that needs the
// lock on its way out is not held up from here.
void CloseConnection(RemoteState& remote, int number) {
    ShutDown(*remote.connections[number]);
    remote.recentMessages.clear();  // they name the ways they came by, and this number will be another's
    const LockGuard locked(remote.lock);
    remote.connections[number] = nullptr;
}

// Zero stands for a server that is not running.
void SetServerPort(RemoteState& remote, uint16_t port) {
    const LockGuard locked(remote.lock);
    remote.serverPort = port;
}

void SetClientEndpoint(RemoteState& remote, Endpoint endpoint) {
    const LockGuard locked(remote.lock);
    remote.clientEndpoint = endpoint;
}

// Returns the lowest free slot, or kNoConnection when all are taken. It reads the table without
// the lock and so belongs on the window thread.
int FreeSlot(const RemoteState& remote) {
    for (int slot = 0; slot < kServerSlots; ++slot) {
        if (!remote.connections[slot]) return slot;
    }
    return kNoConnection;
}

// The open dialog lists the slots that have a peer, in their order.
void Remote_ListDeleteSlot(PluginInstance* inst, int slot) {
    const RemoteState& remote = inst->remoteState;
    if (!inst->remoteDialog || remote.slotHost[slot].empty() || remote.slotPort[slot] == 0) return;
    InstanceLog(inst, "Deleting slot %d (%s) from list\n", slot, ConnectedClientText(remote, slot).c_str());
    // The position is the number of lower slots with a port. With ports 5000, 0 and 6000, slot 2
    // is at position 1.
    const auto position =
        std::count_if(remote.slotPort.begin(), remote.slotPort.begin() + slot, [](uint16_t port) { return port != 0; });
    InstanceLog(inst, "Slot %d is at position %d in list\n", slot, static_cast<int>(position));
}

// An empty slot is let through with a log line, which allows Remote_StopServer to call this for
// every slot.
void Remote_CloseServerSocket(PluginInstance* inst, int slot) {
    RemoteState& remote = inst->remoteState;
    InstanceLog(inst, "Remote_CloseServerSocket: Begin\n");
    if (!remote.connections[slot]) return InstanceLog(inst, "Remote_CloseServerSocket: already disconnected\n");

    // Comes before the host and port are cleared, because it reads both and returns early without
    // them.
    Remote_ListDeleteSlot(inst, slot);
    CloseConnection(remote, slot);
    remote.slotHost[slot].clear();
    remote.slotPort[slot] = 0;
    RefreshDialogs(inst);
    InstanceLog(inst, "Remote Server Socket closed.\n");
    NPN_Status(inst->npp, "Remote Server Socket closed.");
}

// Runs on the window thread. The host and port are filled in only after OpenConnection succeeds,
// so a slot with a port has a connection, and the state is sent when the new peer is already in
// the table.
void AdmitClient(PluginInstance* inst, const std::shared_ptr<PeerConnection>& connection, const std::string& host,
                 Endpoint peer) {
    RemoteState& remote = inst->remoteState;
    InstanceLog(inst, "Remote_Accept: starting thread for socket %d\n", SocketNumber(connection->socket));
    if (!OpenConnection(inst, connection)) return;
    remote.slotHost[connection->number] = host;
    remote.slotPort[connection->number] = peer.port;
    RefreshDialogs(inst);
    SendStateRemote(inst);
    NPN_Status(inst->npp, Format("Remote Connection from host %s (%s), port %u", host.c_str(),
                                 DottedAddress(peer.address).c_str(), peer.port));
}

// Only the accept thread fills slots, so the one it is given stays free while it asks for the peer's name.
void AcceptClient(PluginInstance* inst, const std::shared_ptr<Listener>& listener, Socket socket) {
    const Event& stop = listener->stop.event();
    const auto freeSlot = [inst] { return FreeSlot(inst->remoteState); };
    // The stop event goes along with each wait in this function. Remote_StopServer joins this
    // thread, and if it did so on the window thread while this one waited for an answer from
    // there, neither could go on.
    const int slot = AskWindowThread(inst, freeSlot, &stop).value_or(kNoConnection);
    if (slot == kNoConnection) return;

    InstanceLog(inst, "Accepted client on slot %d\n", slot);
    if (!SetSocketOption(socket, SocketOption::NoDelay, 1)) InstanceLog(inst, "Remote_Accept: setsockopt TCP_NODELAY");
    const Endpoint peer = PeerEndpoint(socket);
    if (peer.port == 0) return;  // gone already
    // The name is looked up on the accept thread, so a slow answer delays further clients but not
    // the window.
    const std::string host = LookUpHostName(peer.address, &stop).value_or("???");

    const auto connection = std::make_shared<PeerConnection>(std::move(socket), slot);
    // The server may be stopped between the queuing of this task and its run. Without the second
    // look at the signal, a client would then enter a slot that Remote_StopServer had already
    // emptied.
    const Task admit = [=] {
        if (!listener->stop.raised()) AdmitClient(inst, connection, host, peer);
    };
    RunOnWindowThread(inst, admit, &stop);
}

// The accept thread's whole life. Clients are handled one after another, which is what keeps a
// chosen slot free until its client is admitted.
void Remote_Accept(PluginInstance* inst, const std::shared_ptr<Listener>& listener) {
    InstanceLog(inst, "Remote_Accept: begin (%x, %d)\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(inst)),
                SocketNumber(listener->socket));
    while (listener->stop.waitFor({.socket = &listener->socket})) {
        if (Socket socket = Accept(listener->socket); socket.isOpen()) {
            AcceptClient(inst, listener, std::move(socket));
            continue;
        }
        // A peer that hangs up before it is accepted makes this fail, and must not end the server for the others.
        InstanceLog(inst, "Remote_Accept: error accepting socket: %s\n", SocketErrorText().c_str());
        // Waiting on the stop event instead of sleeping lets a stop cut the pause short.
        listener->stop.event().wait(kAcceptRetryMilliseconds);
    }
}

// A server that is not in the list yet takes the place of the last one.
void PutFirstInServerList(const std::string& host, uint16_t port) {
    auto& hosts = settings.remoteDestinationHost;
    auto& ports = settings.remoteDestinationPort;
    // The search halts at the last entry without comparing it. In a list of four, A B C D,
    // connecting to C halts at 2 and gives C A B D, while a new E halts at 3 and gives E A B C.
    int entry = 0;
    while (entry < kRemoteServerListSize - 1 && (hosts[entry] != host || ports[entry] != port)) ++entry;
    // Both arrays shift by the same range, or hosts and ports would no longer pair up. The host
    // passed in must not refer into this list, as the shift moves its strings before the copy is
    // made.
    std::shift_right(hosts.begin(), hosts.begin() + entry + 1, 1);
    std::shift_right(ports.begin(), ports.begin() + entry + 1, 1);
    hosts[0] = host;
    ports[0] = port;
}

void LogServerList(PluginInstance* inst) {
    const auto& hosts = settings.remoteDestinationHost;
    const auto& ports = settings.remoteDestinationPort;
    std::string text = Format("Remote Server List: %s:%d\n", hosts[0].c_str(), ports[0]);
    for (int entry = 1; entry < kRemoteServerListSize; ++entry) {
        text += Format("%*s%s:%d\n", kServerListIndent, "", hosts[entry].c_str(), ports[entry]);
    }
    // The text is passed as an argument because a percent sign in a host name would otherwise be
    // read as a format.
    InstanceLog(inst, "%s", text.c_str());
}

// Not open on failure.
Socket ConnectToServer(PluginInstance* inst, const std::string& host, uint16_t port) {
    Socket socket = OpenTcpSocket();
    if (!socket.isOpen()) {
        InstanceLog(inst, "Remote_OpenClientSocket: socket failed\n");
        return {};
    }
    const std::optional<Host> server = LookUpHost(host);
    if (!server) {
        InstanceLog(inst, "Remote_OpenClientSocket: gethostbyname failed: %s\n", SocketErrorText().c_str());
        ErrorBox(Format("Remote Server %s unknown.", host.c_str()));
        return {};
    }
    if (Connect(socket, {server->address, port}, kConnectMilliseconds) != ConnectResult::Connected) {
        socket.close();
        InstanceLog(inst, "Remote_OpenClientSocket: connect failed\n");
        ErrorBox(Format("Remote Server %s refused connection at port %d.", host.c_str(), port));
        return {};
    }
    // Without this option the connection still works, so a failure is only logged.
    if (!SetSocketOption(socket, SocketOption::NoDelay, 1)) {
        InstanceLog(inst, "Remote_OpenClientSocket: setsockopt TCP_NODELAY failed\n");
    }
    return socket;
}

}  // namespace

// True means that a server is running on return, also when it was running before. An own port of
// zero means there is none to open.
bool Remote_OpenServerSocket(PluginInstance* inst) {
    RemoteState& remote = inst->remoteState;
    InstanceLog(inst, "Remote_OpenServerSocket: Begin\n");
    if (remote.serverActive) {
        InstanceLog(inst, "Remote_OpenServerSocket: Server already active, exiting\n");
        return true;
    }
    if (remote.ownPort == 0 || IsDestroyed(inst)) return false;

    // Stays local until the accept thread has started. Each earlier return drops it, and the
    // remote state is left as it was.
    const auto listener = std::make_shared<Listener>();
    listener->socket = OpenTcpSocket();
    if (!listener->socket.isOpen() || !listener->stop.open()) {
        InstanceLog(inst, "Remote_OpenServerSocket: socket failed\n");
        return false;
    }
    if (!Bind(listener->socket, {.port = remote.ownPort})) {
        constexpr char kPortInUse[] = "Could not start Remote Server. Address already in use.";
        InstanceLog(inst, "Remote_OpenServerSocket: bind failed\n");
        ErrorBox(kPortInUse);
        NPN_Status(inst->npp, kPortInUse);
        return false;
    }
    if (!Listen(listener->socket, kListenBacklog)) {
        InstanceLog(inst, "Remote_OpenServerSocket: listen failed\n");
        return false;
    }
    if (!StartThread(listener->acceptThread, [=] { Remote_Accept(inst, listener); })) return false;

    remote.listener = listener;
    remote.serverActive = true;
    SetServerPort(remote, remote.ownPort);
    RefreshDialogs(inst);
    InstanceLog(inst, "Remote Server activated\n");
    NPN_Status(inst->npp, "Remote Server activated.");
    return true;
}

// Does nothing when no server is active, so it may be called at any time, as NPP_Destroy does.
void Remote_StopServer(PluginInstance* inst) {
    RemoteState& remote = inst->remoteState;
    if (!std::exchange(remote.serverActive, false)) return;

    // A task that is still to run may share the listener, and the port must be free at once.
    const std::shared_ptr<Listener> listener = std::move(remote.listener);
    // The order matters: the thread waits on the socket, which may be closed only after the join.
    // From then on nothing new is accepted, and the slots can be emptied for good.
    listener->stop.raise();
    JoinThread(listener->acceptThread);
    listener->socket.close();
    SetServerPort(remote, 0);

    for (int slot = 0; slot < kServerSlots; ++slot) Remote_CloseServerSocket(inst, slot);
    InstanceLog(inst, "Remote Server stopped\n");
    NPN_Status(inst->npp, "Remote Server stopped.");
}

bool Remote_OpenClientSocket(PluginInstance* inst) {
    RemoteState& remote = inst->remoteState;
    InstanceLog(inst, "Remote_OpenClientSocket: Begin\n");
    if (IsDestroyed(inst)) return false;
    // The old connection goes first, as both would use the same table entry. It stays closed even
    // if the new attempt fails.
    Remote_CloseClientSocket(inst);

    Socket socket = ConnectToServer(inst, remote.destinationHost, remote.destinationPort);
    if (!socket.isOpen()) return false;
    // Set before the threads start, so that they find it in place, and taken back if they cannot
    // be started.
    SetClientEndpoint(remote, LocalEndpoint(socket));
    if (!OpenConnection(inst, std::make_shared<PeerConnection>(std::move(socket), kClientConnection))) {
        SetClientEndpoint(remote, {});
        return false;
    }
    // Tells Remote_CloseClientSocket that the table entry exists, so it is set only after
    // OpenConnection has succeeded.
    remote.connected = true;

    PutFirstInServerList(remote.destinationHost, remote.destinationPort);
    NPN_Status(inst->npp, "Remote Client connected.");
    InstanceLog(inst, "Remote Client connected\n");
    LogServerList(inst);
    return true;
}

void Remote_CloseClientSocket(PluginInstance* inst) {
    RemoteState& remote = inst->remoteState;
    if (!std::exchange(remote.connected, false)) return;
    CloseConnection(remote, kClientConnection);
    SetClientEndpoint(remote, {});
    RefreshDialogs(inst);
    InstanceLog(inst, "Disconnected from Remote Server\n");
    NPN_Status(inst->npp, "Disconnected from Remote Server");
}

// Gives, for example, "alpha (5000)", where the port is the peer's end of the connection, not the
// one the server listens on.
std::string ConnectedClientText(const RemoteState& remote, int slot) {
    return Format("%s (%u)", remote.slotHost[slot].c_str(), unsigned{remote.slotPort[slot]});
}

// Lets any thread ask for a close, which then happens on the window thread. The task's reference
// keeps the connection alive until it has run.
void CloseConnectionSoon(PluginInstance* inst, std::shared_ptr<PeerConnection> connection) {
    PostToWindowThread(inst, [inst, connection = std::move(connection)] {
        // A second request for the same connection ends here. The check must come before the
        // number is used, since the slot may by now belong to another peer.
        if (connection->stop.raised()) return;
        if (connection->number == kClientConnection) return Remote_CloseClientSocket(inst);
        Remote_CloseServerSocket(inst, connection->number);
    });
}

}  // namespace korvala
