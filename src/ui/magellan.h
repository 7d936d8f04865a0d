// Our side of the SpaceMouse driver's interface. The driver is a process with a hidden window; it posts the device's
// motions and buttons, as registered messages, to the one window that was last named to it.
#pragma once

#include <windows.h>

#include <array>
#include <optional>

namespace korvala {

// There is one for the process, all zero while it is closed.
struct MagellanConnection {
    HWND driverWindow = nullptr;
    UINT motionMessage = 0, buttonPressMessage = 0, buttonReleaseMessage = 0, commandMessage = 0;
};

enum class MagellanCommand : WPARAM {
    SetWindow = 0x6C2F,
    SetSensitivity = 0x6C30,  // the value is the bits of a float
    Zero = 0x6C31,
};

struct MagellanEvent {
    enum class Type { Motion, ButtonPress, ButtonRelease };

    Type type;
    int button = 0;
    std::array<int, 3> translation{}, rotation{};
};

// Null while the driver is not running.
HWND FindMagellanDriver();

// Null without a driver.
MagellanConnection* MagellanConnect(HWND window);
void MagellanDisconnect(MagellanConnection* connection);

// These two are false without a connection, and when the driver has gone.
bool MagellanAttachWindow(const MagellanConnection* connection, HWND window);
bool MagellanPostCommand(const MagellanConnection* connection, MagellanCommand command, LPARAM value);

// Nothing for a message that is not the driver's.
std::optional<MagellanEvent> MagellanDecodeMessage(const MagellanConnection* connection, const MSG& message);

}  // namespace korvala
