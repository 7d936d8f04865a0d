// What a browser can tell about a plug-in from its file, without loading it, and where it looks for plug-ins.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace browser {

// The running program's file.
std::filesystem::path ProgramPath();

// The files np*.dll in the folder Plugins beside the running program.
std::vector<std::filesystem::path> InstalledModules();

// A text of the module's version resource; empty when it has none of that name.
std::string VersionText(const std::filesystem::path& module, const std::string& name);

// The first MIME type that the module registers for the URL's file extension; empty when there is none.
std::string MimeTypeFor(const std::filesystem::path& module, const std::string& url);

}  // namespace browser
