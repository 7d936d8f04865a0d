#include "support/viewer.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/wait.h"

namespace korvala::test {

ViewerProcess::ViewerProcess(const std::string& arguments) {
    static int started = 0;
    log_ = "viewer-" + std::to_string(++started) + ".log";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE log = CreateFileA(log_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOA startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES, .hStdOutput = log, .hStdError = log};
    std::string commandLine = "korvala-viewer.exe " + arguments;
    EXPECT_TRUE(
        CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process_));
    CloseHandle(log);
}

ViewerProcess::~ViewerProcess() {
    TerminateProcess(process_.hProcess, EXIT_FAILURE);
    WaitForSingleObject(process_.hProcess, INFINITE);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

std::string ViewerProcess::output() const {
    return ReadText(log_);
}

bool ViewerProcess::waitForOutput(const std::string& text) const {
    return WaitUntil([&] { return output().find(text) != std::string::npos; });
}

std::optional<DWORD> ViewerProcess::waitForExit() const {
    DWORD code = STILL_ACTIVE;
    if (WaitUntil([&] { return GetExitCodeProcess(process_.hProcess, &code) && code != STILL_ACTIVE; })) return code;
    return std::nullopt;
}

HWND ViewerProcess::window() const {
    HWND window = nullptr;
    do {
        window = FindWindowExA(nullptr, window, "Korvala Viewer", nullptr);
    } while (window && GetWindowThreadProcessId(window, nullptr) != process_.dwThreadId);
    return window;
}

// Apart from the status bar, each window has one child, down to the plug-in's.
HWND ViewerProcess::view() const {
    HWND view = window();
    while (const HWND first = GetWindow(view, GW_CHILD)) view = GetWindow(first, GW_HWNDLAST);
    return view;
}

}  // namespace korvala::test
