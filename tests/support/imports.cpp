/*
 * Makes calls from the loaded module to an imported function land in a test's replacement.
 * RedirectImport has FindImport walk the import tables of the module's image in memory, so the
 * module must be loaded first. A name that is not among its imports ends in an exception.
 */
#include "support/imports.h"

#include <filesystem>
#include <stdexcept>

#include "support/plugin_test.h"

namespace korvala::test {
namespace {

void** FindImport(std::string_view name) {
    auto* image = reinterpret_cast<char*>(LoadedModule());
    const auto* headers =
        reinterpret_cast<IMAGE_NT_HEADERS*>(image + reinterpret_cast<IMAGE_DOS_HEADER*>(image)->e_lfanew);
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(image + imports); library->Name; ++library) {
        auto* slot = reinterpret_cast<void**>(image + library->FirstThunk);
        // The two tables run in step: OriginalFirstThunk leads to the names and FirstThunk holds
        // the addresses that calls go through, so the third name belongs to the third slot.
        for (auto* entry = reinterpret_cast<uintptr_t*>(image + library->OriginalFirstThunk); *entry; ++entry, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(*entry)) continue;
            if (name == reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(image + *entry)->Name) return slot;
        }
    }
    throw std::runtime_error("the module does not import " + std::string(name));
}

}  // namespace

HMODULE LoadedModule() {
    return GetModuleHandleW(std::filesystem::path(kModuleFile).filename().c_str());
}

void RedirectImport(std::string_view name, void* replacement) {
    void** slot = FindImport(name);
    DWORD protection;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = replacement;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace korvala::test
