// How the user is told of a failure, by whoever caused it. A collaboration peer's message must not be able to keep the
// user busy closing boxes, so what it causes goes to the status line and the log, and into a box only the first time
// that the instance meets that failure on a peer's behalf.
#pragma once

#include <string>

#include "instance/instance.h"

namespace korvala {

// For the window thread. The box dispatches messages: see ErrorBox.
void FailureBox(PluginInstance* inst, const std::string& text);

// While one lives, the instance acts on a peer's message.
class [[nodiscard]] ActingForPeer {
public:
    explicit ActingForPeer(PluginInstance* inst);
    ~ActingForPeer();
    ActingForPeer(const ActingForPeer&) = delete;
    ActingForPeer& operator=(const ActingForPeer&) = delete;

private:
    InstanceHold hold_;  // a box may see the instance destroyed
    PluginInstance* inst_;
};

}  // namespace korvala
