/*
 * Creates a window of the driver's class and talks through registered messages, whose numbers are
 * the same in every process that registers the same text. Commands that arrive are stored for the
 * test, except the one that names the window to which events are then posted.
 */
#include "support/space_mouse_driver.h"

#include <cstdint>

namespace korvala::test {
namespace {

constexpr char kDriverClass[] = "MAGELLAN_3D_CONTROLLER";

LRESULT CALLBACK DriverProc(HWND window, UINT message, WPARAM command, LPARAM value) {
    if (message != RegisterWindowMessageA("CommandEvent")) return DefWindowProcA(window, message, command, value);
    // The pointer is set only after CreateWindowA returns. Messages sent during creation are not
    // commands and have already gone to the default procedure.
    auto* driver = reinterpret_cast<SpaceMouseDriver*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (command == SpaceMouseDriver::kSetWindow) {
        driver->target = reinterpret_cast<HWND>(value);
    } else {
        driver->commands.emplace_back(command, value);
    }
    return 0;
}

uint32_t Pack(SpaceMouseDriver::Axes axes) {
    // Fields of 11, 11 and 10 bits in two's complement: {1, -1, 2} gives 0x001, 0x7FF and 0x002,
    // packed as 0xBFF801.
    return (axes[0] & 0x7FFu) | (axes[1] & 0x7FFu) << 11 | (axes[2] & 0x3FFu) << 22;
}

}  // namespace

SpaceMouseDriver::SpaceMouseDriver() {
    const WNDCLASSA driverClass{
        .lpfnWndProc = DriverProc, .hInstance = GetModuleHandleA(nullptr), .lpszClassName = kDriverClass};
    RegisterClassA(&driverClass);
    window = CreateWindowA(kDriverClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, driverClass.hInstance, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

SpaceMouseDriver::~SpaceMouseDriver() {
    DestroyWindow(window);
}

void SpaceMouseDriver::move(Axes translation, Axes rotation) const {
    PostMessageA(target, RegisterWindowMessageA("MotionEvent"), Pack(translation), Pack(rotation));
}

void SpaceMouseDriver::click(int button) const {
    PostMessageA(target, RegisterWindowMessageA("ButtonPressEvent"), button, 0);
    PostMessageA(target, RegisterWindowMessageA("ButtonReleaseEvent"), button, 0);
}

}  // namespace korvala::test
