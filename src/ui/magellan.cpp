/*
 * Connects a window to the SpaceMouse driver and decodes the messages that the driver posts to it.
 * MagellanConnect fills the one connection of the process, and the posting and decoding functions
 * do nothing useful until it has. Commands travel the other way, as posted messages to the
 * driver's window.
 */
#include "ui/magellan.h"

#include <cstdint>

namespace korvala {
namespace {

// Callers hold a pointer to this object. Disconnecting zeroes it instead of freeing it, so an old
// pointer stays valid and reads as closed.
MagellanConnection theConnection;

bool IsOpen(const MagellanConnection* connection) {
    return connection && connection->driverWindow;
}

// Three signed fields, from the lowest bit up: of 11, 11 and 10 bits.
std::array<int, 3> UnpackAxes(uint32_t word) {
    // Shifting left puts the field's highest bit at bit 31, and the signed shift right brings it
    // down with its sign. For the lowest field, 0x7FF is shifted by 21 both ways and becomes -1.
    const auto field = [word](int first, int bits) {
        return static_cast<int32_t>(word << (32 - first - bits)) >> (32 - bits);
    };
    // The first two fields range from -1024 to 1023, the third from -512 to 511.
    return {field(0, 11), field(11, 11), field(22, 10)};
}

}  // namespace

HWND FindMagellanDriver() {
    return FindWindowA("MAGELLAN_3D_CONTROLLER", nullptr);
}

MagellanConnection* MagellanConnect(HWND window) {
    // Cleared first, so a failed attempt leaves the connection closed.
    theConnection = {};
    // Registering the same name gives the same message number in both processes, which is how the
    // two sides agree. Zero means failure.
    const MagellanConnection made{.driverWindow = FindMagellanDriver(),
                                  .motionMessage = RegisterWindowMessageA("MotionEvent"),
                                  .buttonPressMessage = RegisterWindowMessageA("ButtonPressEvent"),
                                  .buttonReleaseMessage = RegisterWindowMessageA("ButtonReleaseEvent"),
                                  .commandMessage = RegisterWindowMessageA("CommandEvent")};
    const bool registered =
        made.motionMessage && made.buttonPressMessage && made.buttonReleaseMessage && made.commandMessage;
    // Attaching goes through the local copy, because theConnection still reads as closed and would
    // refuse to post. It is filled in only after this succeeds.
    if (!registered || !MagellanAttachWindow(&made, window)) return nullptr;
    theConnection = made;
    return &theConnection;
}

void MagellanDisconnect(MagellanConnection* connection) {
    if (!connection) return;
    // Given its own window, the driver keeps the events to itself.
    MagellanAttachWindow(connection, connection->driverWindow);
    *connection = {};
}

bool MagellanAttachWindow(const MagellanConnection* connection, HWND window) {
    return MagellanPostCommand(connection, MagellanCommand::SetWindow, reinterpret_cast<LPARAM>(window));
}

bool MagellanPostCommand(const MagellanConnection* connection, MagellanCommand command, LPARAM value) {
    // The driver is looked up again for each command, as it may have ended since connecting; the
    // stored handle only tells whether the connection is open.
    const HWND driver = IsOpen(connection) ? FindMagellanDriver() : nullptr;
    // True means that the message was posted, not that the driver has acted on it.
    return driver && PostMessageA(driver, connection->commandMessage, static_cast<WPARAM>(command), value);
}

std::optional<MagellanEvent> MagellanDecodeMessage(const MagellanConnection* connection, const MSG& message) {
    using Type = MagellanEvent::Type;
    // A closed connection has zeros for its message numbers, and WM_NULL is 0 as well, so without
    // this test such a message would pass for a motion.
    if (!IsOpen(connection)) return std::nullopt;
    if (message.message == connection->motionMessage) {
        return MagellanEvent{.type = Type::Motion,
                             .translation = UnpackAxes(static_cast<uint32_t>(message.wParam)),
                             .rotation = UnpackAxes(static_cast<uint32_t>(message.lParam))};
    }
    const auto button = static_cast<int>(message.wParam);
    if (message.message == connection->buttonPressMessage) return MagellanEvent{Type::ButtonPress, button};
    if (message.message == connection->buttonReleaseMessage) return MagellanEvent{Type::ButtonRelease, button};
    return std::nullopt;
}

}  // namespace korvala
