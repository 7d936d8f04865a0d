/*
 * Starts a program with its standard and error output going to a numbered log file, which the
 * waiting methods read or poll. The file, rather than a pipe, holds the output, so nothing has to
 * drain it while the program runs. Destroying the object ends the program.
 */
#include "support/process.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/wait.h"

namespace korvala::test {

Process::Process(std::string commandLine) {
    static int started = 0;
    log_ = "process-" + std::to_string(++started) + ".log";
    // TRUE makes the log handle inheritable; without that the child could not write to it.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE log = CreateFileA(log_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOA startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES, .hStdOutput = log, .hStdError = log};
    const auto start = [&] {
        return CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                              &process_);
    };
    // Now and then Wine gives up on a process while its loader sets it up, and says so only with this error.
    const bool running = start() || (GetLastError() == ERROR_INTERNAL_ERROR && start());
    EXPECT_TRUE(running) << "error " << GetLastError() << " starting " << commandLine;
    CloseHandle(log);
}

Process::~Process() {
    TerminateProcess(process_.hProcess, EXIT_FAILURE);
    // TerminateProcess returns before the process is gone, so the wait keeps the program from
    // running on beyond this object.
    WaitForSingleObject(process_.hProcess, INFINITE);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

std::string Process::output() const {
    return ReadText(log_);
}

bool Process::waitForOutput(const std::string& text) const {
    return WaitUntil([&] { return output().find(text) != std::string::npos; });
}

std::optional<DWORD> Process::waitForExit() const {
    DWORD code = STILL_ACTIVE;
    if (WaitUntil([&] { return GetExitCodeProcess(process_.hProcess, &code) && code != STILL_ACTIVE; })) return code;
    return std::nullopt;
}

}  // namespace korvala::test
