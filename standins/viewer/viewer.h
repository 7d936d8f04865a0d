// The viewer's window: one embedded document above a status bar.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "browser/browser.h"

namespace viewer {

struct Options {
    std::string document;
    browser::Parameters parameters;
    std::vector<std::string> commands;
    bool unattended = false;
    bool exitWhenDone = false;
};

// Shows the document until the window is closed. Returns what failed, or nothing.
std::optional<std::string> Run(const Options& options);

}  // namespace viewer
