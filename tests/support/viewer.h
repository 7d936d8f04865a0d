// korvala-viewer.exe, started in the test's folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace korvala::test {

class ViewerProcess {
public:
    explicit ViewerProcess(const std::string& arguments);
    ViewerProcess(const ViewerProcess&) = delete;
    // Ends the process if it is still running.
    ~ViewerProcess();

    // Its standard and error output so far.
    std::string output() const;
    [[nodiscard]] bool waitForOutput(const std::string& text) const;
    // The exit code; nothing when the deadline came first.
    std::optional<DWORD> waitForExit() const;

    // Its top-level window, and the plug-in's window inside that.
    HWND window() const;
    HWND view() const;

private:
    std::string log_;
    PROCESS_INFORMATION process_{};
};

}  // namespace korvala::test
