/*
 * Asks the system for the path of the running executable and for the module that contains this
 * code.
 */
#include "platform/process.h"

#include <windows.h>

namespace korvala {

std::string ExecutablePath() {
    char path[MAX_PATH];
    return {path, GetModuleFileNameA(nullptr, path, sizeof path)};
}

HINSTANCE PluginModule() {
    // Only its address matters: it lies inside this module, and that is how the system finds the
    // handle.
    static const char kInsideModule = 0;
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       &kInsideModule, &module);
    return module;
}

}  // namespace korvala
