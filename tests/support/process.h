// A program of the test's folder, running beside the test.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

namespace korvala::test {

class Process {
public:
    explicit Process(std::string commandLine);
    Process(const Process&) = delete;
    // Ends the process if it is still running.
    ~Process();

    // Its standard and error output so far.
    std::string output() const;
    [[nodiscard]] bool waitForOutput(const std::string& text) const;
    // The exit code; nothing when the deadline came first.
    std::optional<DWORD> waitForExit() const;

protected:
    PROCESS_INFORMATION process_{};

private:
    std::string log_;
};

}  // namespace korvala::test
