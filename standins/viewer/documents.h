// The viewer's way to the outside: files, the web, and the system's browser for what the viewer cannot show.
#pragma once

#include <optional>
#include <string>

#include "browser/browser.h"

namespace viewer {

constexpr char kUserAgent[] = "Korvala viewer";

bool IsWebUrl(const std::string& url);

// A web URL as it is, or the file: URL of a path.
std::string ToUrl(const std::string& document);

// Nothing when the document is missing. A file's type is left empty.
std::optional<browser::Source> OpenDocument(const std::string& url);

// Hands a URL to the system's browser. Refuses those that could start a program instead: links are a scene's to choose.
bool OpenInSystemBrowser(const std::string& url);

// Writes the page into the temporary folder and returns the file's URL.
std::string SavePage(const browser::Page& page);

}  // namespace viewer
