#include "support/stereo_driver.h"

#include <windows.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string_view>

#include "platform/gl.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

StereoDriver driver;

BOOL WINAPI QueryStereo(int mode) {
    driver.calls.push_back("query " + std::to_string(mode));
    return driver.videoMode;
}

BOOL WINAPI SetStereoMode(int mode, uint32_t info[4]) {
    driver.calls.push_back("mode " + std::to_string(mode));
    info[2] = driver.height;
    info[3] = driver.blankLines;
    return info[0] == 4 * sizeof(uint32_t);
}

BOOL WINAPI EnableStereo() {
    driver.calls.push_back("enable");
    return TRUE;
}

BOOL WINAPI DisableStereo() {
    driver.calls.push_back("disable");
    return TRUE;
}

BOOL WINAPI DisplayStereoSupport(DWORD, DWORD, DWORD bits, DWORD) {
    return bits == 16;
}

template <typename Function>
void* Address(Function* function) {
    return reinterpret_cast<void*>(function);
}

void* WINAPI GetEntryPoint(const char* name) {
    static const std::map<std::string_view, void*> kEntryPoints = {
        {"glQueryStereoEXT", Address(QueryStereo)},
        {"glSetStereoModeEXT", Address(SetStereoMode)},
        {"glEnableStereoEXT", Address(EnableStereo)},
        {"glDisableStereoEXT", Address(DisableStereo)},
        {"glDisplayStereoSupportEXT", Address(DisplayStereoSupport)},
    };
    return driver.entryPoints && kEntryPoints.contains(name) ? kEntryPoints.at(name) : Address(wglGetProcAddress(name));
}

const char* WINAPI GetString(GLenum name) {
    const auto* real = reinterpret_cast<const char*>(glGetString(name));
    if (name != GL_EXTENSIONS || !driver.extension) return real;
    static const std::string kExtensions = real + std::string(" GL_EXT_dimd_stereo");
    return kExtensions.c_str();
}

void WINAPI GetIntegers(GLenum name, GLint* values) {
    glGetIntegerv(name, values);
    if (name == GL_STEREO) *values = driver.quadBuffer;
}

void WINAPI DrawBuffer(GLenum buffer) {
    const bool stereo = buffer >= GL_FRONT_LEFT && buffer <= GL_BACK_RIGHT;
    if (stereo) driver.stereoBuffersDrawn.push_back(buffer);
    glDrawBuffer(!stereo ? buffer : buffer >= GL_BACK_LEFT ? GL_BACK : GL_FRONT);
}

void** FindImport(std::string_view name) {
    auto* image = reinterpret_cast<char*>(GetModuleHandleW(std::filesystem::path(kModuleFile).filename().c_str()));
    const auto* headers =
        reinterpret_cast<IMAGE_NT_HEADERS*>(image + reinterpret_cast<IMAGE_DOS_HEADER*>(image)->e_lfanew);
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(image + imports); library->Name; ++library) {
        auto* slot = reinterpret_cast<void**>(image + library->FirstThunk);
        for (auto* entry = reinterpret_cast<uintptr_t*>(image + library->OriginalFirstThunk); *entry; ++entry, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(*entry)) continue;
            if (name == reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(image + *entry)->Name) return slot;
        }
    }
    throw std::runtime_error("the module does not import " + std::string(name));
}

void Redirect(std::string_view name, void* replacement) {
    void** slot = FindImport(name);
    DWORD protection;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = replacement;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

StereoDriver& InstallStereoDriver(const StereoDriver& abilities) {
    Redirect("wglGetProcAddress", Address(GetEntryPoint));
    Redirect("glGetString", Address(GetString));
    Redirect("glGetIntegerv", Address(GetIntegers));
    Redirect("glDrawBuffer", Address(DrawBuffer));
    return driver = abilities;
}

}  // namespace korvala::test
