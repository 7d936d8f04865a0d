// Puts a test's function in place of one that the loaded module takes from the system.
#pragma once

#include <windows.h>

#include <string_view>

namespace korvala::test {

// Null while the module is not in the process.
HMODULE LoadedModule();

// Lasts until the module is unloaded.
void RedirectImport(std::string_view name, void* replacement);

}  // namespace korvala::test
