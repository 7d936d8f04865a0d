// The medium that carries a scene's two connections. The description chooses it.
#pragma once

#include <span>
#include <string_view>

#include "instance/instance.h"

namespace korvala {

// The longest that the window thread waits for a server to accept a connection, take a request or send a line.
inline constexpr uint32_t kServerTimeoutMs = 3000;

struct StreamTransport {
    // False when it failed.
    bool (*connect)(PluginInstance* inst, StreamScene& scene, Connection kind);
    void (*close)(StreamScene& scene, Connection kind);
    // Does not wait; the result is that of Receive.
    int (*read)(StreamScene& scene, Connection kind, std::span<std::byte> room);
    // Waits no longer than that for room to send. A failure shows at the next read.
    void (*write)(StreamScene& scene, Connection kind, std::string_view text, uint32_t timeoutMs);
};

extern const StreamTransport kTcpTransport;
// A description may name ATM, for which there is no driver: nothing is ever opened.
extern const StreamTransport kAtmTransport;

}  // namespace korvala
