// What the information pages share: their frame, and the way into a window of the browser.
#pragma once

#include <string>
#include <string_view>

#include "instance/instance.h"

namespace korvala {

inline constexpr char kTableStart[] = "<table width=100% border=1 cellpadding=3>\n";

// For every text that is not our own, in an element or a quoted attribute.
std::string EscapeHtml(std::string_view text);

struct InformationPage {
    const char* subject;  // as in the title and the menu item
    const char* window;
    std::string (*body)(PluginInstance*);
};

void ShowInformationPage(PluginInstance* inst, const InformationPage& page);

}  // namespace korvala
