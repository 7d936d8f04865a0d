// Stands in for the SpaceMouse driver: a hidden window that takes commands, and posts the device's events to the window
// that was last named to it.
#pragma once

#include <windows.h>

#include <array>
#include <utility>
#include <vector>

namespace korvala::test {

class SpaceMouseDriver {
public:
    static constexpr WPARAM kSetWindow = 0x6C2F, kSetSensitivity = 0x6C30, kZero = 0x6C31;

    SpaceMouseDriver();
    ~SpaceMouseDriver();
    SpaceMouseDriver(const SpaceMouseDriver&) = delete;
    SpaceMouseDriver& operator=(const SpaceMouseDriver&) = delete;

    // x and y range over -1024..1023, z over -512..511.
    using Axes = std::array<int, 3>;
    void move(Axes translation, Axes rotation = {}) const;
    void click(int button) const;

    HWND window = nullptr;
    HWND target = nullptr;
    std::vector<std::pair<WPARAM, LPARAM>> commands;  // all but kSetWindow
};

}  // namespace korvala::test
