/*
 * Lists plug-in files by name and answers questions about them from their version resources.
 * MimeTypeFor builds on VersionText: it fetches two parallel lists, splits both and looks the
 * URL's extension up in them. Nothing is cached, so each question reads the module's file again. A
 * missing folder or resource shows as an empty result, not as an error.
 */
#include "browser/module_file.h"

#include <windows.h>

#include <sstream>

namespace browser {
namespace {

std::vector<std::string> Split(const std::string& list, char separator) {
    std::vector<std::string> items;
    std::istringstream in(list);
    // Empty items between separators are kept, which keeps parallel lists aligned: "a||b" gives
    // three items.
    for (std::string item; std::getline(in, item, separator);) items.push_back(item);
    return items;
}

std::string ExtensionOf(const std::string& url) {
    // The query and fragment go first, as they may hold dots: "a/b.wrl?v=1.2" gives "wrl". In
    // "a.b/c" the last mark is a slash, so there is no extension.
    const std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t dot = path.find_last_of("./");
    return dot != std::string::npos && path[dot] == '.' ? path.substr(dot + 1) : "";
}

}  // namespace

std::filesystem::path ProgramPath() {
    std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::vector<std::filesystem::path> InstalledModules() {
    std::vector<std::filesystem::path> modules;
    std::error_code noFolder;
    for (const auto& entry : std::filesystem::directory_iterator(ProgramPath().parent_path() / "Plugins", noFolder)) {
        const std::wstring name = entry.path().filename();
        if (name.starts_with(L"np") && name.ends_with(L".dll")) modules.push_back(entry.path());
    }
    return modules;
}

std::string VersionText(const std::filesystem::path& module, const std::string& name) {
    std::vector<char> resource(GetFileVersionInfoSizeW(module.c_str(), nullptr));
    if (!GetFileVersionInfoW(module.c_str(), 0, static_cast<DWORD>(resource.size()), resource.data())) return "";

    void* text = nullptr;
    UINT length = 0;
    // Strings are looked up under this one language and code page; a module that has them under
    // another gives "".
    const std::string key = "\\StringFileInfo\\040904E4\\" + name;
    return VerQueryValueA(resource.data(), key.c_str(), &text, &length) && length > 0 ? static_cast<char*>(text) : "";
}

std::string MimeTypeFor(const std::filesystem::path& module, const std::string& url) {
    const std::string wanted = ExtensionOf(url);
    const auto types = Split(VersionText(module, "MIMEType"), '|');
    const auto extensionLists = Split(VersionText(module, "FileExtents"), '|');
    // Position links the lists: with types "a/x|b/y" and extensions "x|y,z", a URL ending in ".Z"
    // gives "b/y", as case is ignored.
    for (size_t i = 0; i < types.size() && i < extensionLists.size(); ++i) {
        for (const std::string& extension : Split(extensionLists[i], ',')) {
            if (lstrcmpiA(extension.c_str(), wanted.c_str()) == 0) return types[i];
        }
    }
    return "";
}

}  // namespace browser
