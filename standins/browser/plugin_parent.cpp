/*
 * Puts a window owned by a second process between the host's top-level window and its plug-ins, if
 * the top-level window has an X11 window property. PluginParent starts the program again with the
 * option and the window handle as text. ServePluginParent recognises them there, creates the child
 * window and runs its message loop until the top-level window is gone. The host finds that child
 * by its class name, so both sides must agree on it.
 */
#include "browser/plugin_parent.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "browser/module_file.h"

namespace browser {
namespace {

constexpr char kOption[] = "--plugin-parent";
constexpr char kClassName[] = "Browser Plug-in Parent";
constexpr char kX11WindowProperty[] = "__wine_x11_whole_window";
constexpr int kLargerThanAnyScreen = 16384;
constexpr DWORD kPollMilliseconds = 2;
constexpr UINT kHostCheckMilliseconds = 100;

}  // namespace

std::optional<int> ServePluginParent(int argc, char** argv) {
    if (argc != 3 || std::string_view(argv[1]) != kOption) return std::nullopt;
    // Window handles have only 32 significant bits, so a long carries them whole between
    // processes.
    const auto topLevel = static_cast<HWND>(LongToHandle(std::atol(argv[2])));

    const WNDCLASSA windowClass{.lpfnWndProc = DefWindowProcA,
                                .hInstance = GetModuleHandleA(nullptr),
                                .hCursor = LoadCursor(nullptr, IDC_ARROW),
                                .lpszClassName = kClassName};
    RegisterClassA(&windowClass);
    // A child is clipped to its parent's client area, so an oversized one covers it without ever
    // being resized.
    const HWND window = CreateWindowExA(
        WS_EX_NOPARENTNOTIFY, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
        kLargerThanAnyScreen, kLargerThanAnyScreen, topLevel, nullptr, windowClass.hInstance, nullptr);
    if (!window) return EXIT_FAILURE;

    // No message tells us that the host has crashed, so a timer makes the loop look.
    SetTimer(nullptr, 0, kHostCheckMilliseconds, nullptr);
    for (MSG message; IsWindow(topLevel) && GetMessageA(&message, nullptr, 0, 0) > 0;) DispatchMessageA(&message);
    return EXIT_SUCCESS;
}

HWND PluginParent(HWND topLevel) {
    const HANDLE x11Window = GetPropA(topLevel, kX11WindowProperty);
    if (!x11Window) return topLevel;

    // The first word stands in for the program name, so that the new process sees the three
    // arguments it checks for.
    const std::string arguments = std::string("host ") + kOption + " " + std::to_string(HandleToLong(topLevel));
    std::wstring commandLine(arguments.begin(), arguments.end());
    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION process;
    if (!CreateProcessW(ProgramPath().c_str(), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process)) {
        return topLevel;
    }

    HWND parent = nullptr;
    // A null window is not visible, so this also waits for its creation. Visibility counts the
    // ancestors too: under a hidden `topLevel` the wait would go on. If the process ends early,
    // the loop stops and `topLevel` serves instead.
    while (!IsWindowVisible(parent = FindWindowExA(topLevel, nullptr, kClassName, nullptr)) &&
           WaitForSingleObject(process.hProcess, kPollMilliseconds) == WAIT_TIMEOUT) {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // Answers what the new window sends to its parent.
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!parent) return topLevel;
    SetPropA(parent, kX11WindowProperty, x11Window);
    return parent;
}

}  // namespace browser
