// The viewer's window: one embedded document above a status bar.
#pragma once

#include <optional>
#include <string>

#include "browser/browser.h"

namespace viewer {

struct Options {
    std::string document;
    browser::Parameters parameters;
    bool unattended = false;
};

// Shows the document until the window is closed. Returns why it could not, or nothing.
std::optional<std::string> Run(const Options& options);

}  // namespace viewer
