// Asking the user for a file name.
#pragma once

#include <optional>
#include <string>

#include "instance/instance.h"

namespace korvala {

enum class FileUse { Open, Save, SaveAskingToOverwrite };

struct FileQuestion {
    const char* title;
    const char* typeName;  // "All Files" is offered after it
    const char* typePattern;
    FileUse use = FileUse::Save;
    size_t maxNameLength = 255;
};

// Nothing when the user cancels, or when the instance was destroyed while the dialog was up.
std::optional<std::string> AskForFileName(PluginInstance* inst, const FileQuestion& question);

}  // namespace korvala
