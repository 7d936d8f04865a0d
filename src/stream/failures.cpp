#include "stream/failures.h"

#include "instance/failure_box.h"

namespace korvala {
namespace {

// Peers and command lines can go on making requests while nobody answers the box.
constexpr size_t kMaxFailures = 16;

}  // namespace

void NoteFailure(PluginInstance* inst, std::string text) {
    std::vector<std::string>& failures = inst->streamClient.failures;
    if (failures.size() < kMaxFailures && std::ranges::count(failures, text) == 0) failures.push_back(std::move(text));
}

void ShowFailures(PluginInstance* inst) {
    StreamClientState& client = inst->streamClient;
    if (client.showingFailures) return;
    const InstanceHold hold(inst);
    client.showingFailures = true;
    while (!client.failures.empty() && !IsDestroyed(inst)) {
        const std::string text = client.failures.front();
        FailureBox(inst, text);
        client.failures.erase(client.failures.begin());
    }
    client.showingFailures = false;
}

}  // namespace korvala
