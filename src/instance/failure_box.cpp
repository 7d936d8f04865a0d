#include "instance/failure_box.h"

#include <algorithm>

#include "instance/log.h"
#include "platform/browser.h"
#include "platform/message_box.h"

namespace korvala {
namespace {

// A streaming server's replies can make ever new texts; beyond these a peer's failures raise no box at all.
constexpr size_t kMaxBoxedPeerFailures = 16;

}  // namespace

void FailureBox(PluginInstance* inst, const std::string& text) {
    RemoteState& remote = inst->remoteState;
    if (remote.peerReceipts == 0 || IsDestroyed(inst)) return ErrorBox(text);

    InstanceLog(inst, "%s\n", text.c_str());
    NPN_Status(inst->npp, text);
    std::vector<std::string>& boxed = remote.boxedPeerFailures;
    if (boxed.size() == kMaxBoxedPeerFailures || std::ranges::count(boxed, text) > 0) return;
    boxed.push_back(text);
    ErrorBox(text);
}

ActingForPeer::ActingForPeer(PluginInstance* inst) : hold_(inst), inst_(inst) {
    ++inst_->remoteState.peerReceipts;
}

ActingForPeer::~ActingForPeer() {
    --inst_->remoteState.peerReceipts;
}

}  // namespace korvala
