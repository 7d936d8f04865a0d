/*
 * Turns the tree of menu items into a Windows menu, shows it at the pointer and destroys it again.
 * BuildMenu and AppendPopup call each other, one level of popups at a time, and a failure at any
 * depth gives up the whole menu.
 */
#include "ui/context_menu.h"

#include "ui/menu_items.h"

namespace korvala {
namespace {

HMENU BuildMenu(const std::vector<MenuItem>& items);

bool AppendPopup(HMENU menu, const MenuItem& item) {
    const HMENU popup = BuildMenu(item.items);
    if (!popup) return false;
    if (AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), item.text.c_str())) return true;
    // A popup that was not attached has no owner yet, so it must be destroyed here.
    DestroyMenu(popup);
    return false;
}

bool AppendItem(HMENU menu, const MenuItem& item) {
    if (item.kind == MenuItem::Kind::Separator) return AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    if (item.kind == MenuItem::Kind::Popup) return AppendPopup(menu, item);

    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    info.fType = item.radio ? MFT_RADIOCHECK : MFT_STRING;
    info.fState = (item.checked ? MFS_CHECKED : 0) | (item.greyed ? MFS_GRAYED : 0);
    info.wID = static_cast<UINT>(item.command);
    info.dwTypeData = const_cast<char*>(item.text.c_str());
    // With TRUE the number is a position: in a menu of three items, 3 means behind the last.
    return InsertMenuItemA(menu, GetMenuItemCount(menu), TRUE, &info);
}

// Null when anything fails. A menu owns its popups.
HMENU BuildMenu(const std::vector<MenuItem>& items) {
    const HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    if (std::ranges::all_of(items, [menu](const MenuItem& item) { return AppendItem(menu, item); })) return menu;
    // Takes along the popups attached so far.
    DestroyMenu(menu);
    return nullptr;
}

void ShowContextMenu(PluginInstance* inst, HWND window, int x, int y) {
    const HMENU menu = BuildMenu(ContextMenuItems(inst));
    if (!menu) return;
    // Returns once the menu is closed. The choice reaches the window as WM_COMMAND carrying the
    // item's wID.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
    DestroyMenu(menu);
}

}  // namespace

bool ContextMenuAt(PluginInstance* inst, HWND window, int x, int y) {
    POINT point{x, y};
    RECT client;
    // Only the copy is converted, because TrackPopupMenu needs the screen coordinates. PtInRect
    // leaves out the right and bottom edges: in a client area 800 wide, 799 is inside and 800 is
    // not.
    if (!ScreenToClient(window, &point) || !GetClientRect(window, &client) || !PtInRect(&client, point)) return false;
    ShowContextMenu(inst, window, x, y);
    return true;
}

}  // namespace korvala
