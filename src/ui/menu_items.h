// What the context menu holds. It is made anew from the instance's state at every click, and owns its texts, so that
// nothing that happens while it is up can pull them away.
#pragma once

#include <string>
#include <vector>

#include "instance/commands.h"
#include "instance/instance.h"

namespace korvala {

struct MenuItem {
    enum class Kind { Item, Separator, Popup };

    Kind kind = Kind::Item;
    std::string text = {};
    Command command = Command::None;
    bool checked = false, greyed = false;
    bool radio = false;                // the mark is a bullet
    std::vector<MenuItem> items = {};  // of a popup
};

std::vector<MenuItem> ContextMenuItems(PluginInstance* inst);

}  // namespace korvala
