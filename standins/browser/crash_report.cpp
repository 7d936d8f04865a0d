#include "browser/crash_report.h"

#include <windows.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace browser {
namespace {

constexpr UINT kCrashExitCode = 70;
constexpr DWORD kMaxFrames = 24;

constexpr struct {
    DWORD code;
    const char* name;
} kFaults[] = {
    {EXCEPTION_ACCESS_VIOLATION, "access violation"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "illegal instruction"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "division by zero"},
    {EXCEPTION_STACK_OVERFLOW, "stack overflow"},
};

// The loader overwrites this field in memory with the address that it chose, so it is read from the file.
uint64_t LinkedAddress(const char* path) {
    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS headers{};
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(&dos), sizeof dos);
    file.seekg(dos.e_lfanew).read(reinterpret_cast<char*>(&headers), sizeof headers);
    return headers.OptionalHeader.ImageBase;
}

// Addresses are given as linked, which is what addr2line wants. False for one that lies in no module.
bool PrintPlace(const void* address) {
    HMODULE module;
    char path[MAX_PATH];
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, static_cast<const char*>(address), &module) ||
        !GetModuleFileNameA(module, path, sizeof path)) {
        std::fprintf(stderr, "  at %p\n", address);
        return false;
    }
    const uint64_t offset = static_cast<const char*>(address) - reinterpret_cast<const char*>(module);
    std::fprintf(stderr, "  in %s at 0x%llx\n", std::strrchr(path, '\\') + 1, LinkedAddress(path) + offset);
    return true;
}

// The frames above `origin`, when it is on the stack, are those of the reporting itself.
void Die(const char* cause, const void* origin) {
    std::fflush(stdout);
    std::fprintf(stderr, "CRASH: %s\n", cause);
    void* frames[kMaxFrames];
    const int count = CaptureStackBackTrace(1, kMaxFrames, frames, nullptr);
    int first = 0;
    for (int i = 0; i < count; ++i) {
        if (origin && frames[i] == origin) first = i + 1;
    }
    if (origin) PrintPlace(origin);
    for (int i = first; i < count; ++i) {
        if (!PrintPlace(static_cast<char*>(frames[i]) - 1)) break;  // One byte before a return address is the call.
    }
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), kCrashExitCode);
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    constexpr DWORD kClassMask = 0xF0000000, kSystemError = 0xC0000000;
    if ((record.ExceptionCode & kClassMask) != kSystemError) return EXCEPTION_CONTINUE_SEARCH;

    char cause[32];
    std::snprintf(cause, sizeof cause, "exception 0x%lX", record.ExceptionCode);
    for (const auto& fault : kFaults) {
        if (fault.code == record.ExceptionCode) std::snprintf(cause, sizeof cause, "%s", fault.name);
    }
    Die(cause, record.ExceptionAddress);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void ReportCrashes() {
    AddVectoredExceptionHandler(TRUE, OnException);
    std::signal(SIGABRT, [](int) { Die("abort, as after a failed assertion", nullptr); });
}

}  // namespace browser
