/*
 * Keeps what the watch reports about message boxes, menus and file dialogs, for a test to examine.
 * Boxes queue up until they are taken, and those left over fail the test at the end. File names
 * work the other way round: the test queues them beforehand, and each dialog uses up the oldest.
 * Menus are copied into MenuItem trees while they are open, so they can be searched after they
 * close.
 */
#include "support/prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "support/wait.h"

std::ostream& browser::operator<<(std::ostream& out, const MessageBoxText& box) {
    return out << "[" << box.caption << "] " << box.text;
}

namespace korvala::test {
namespace {

std::vector<MenuItem> ReadMenu(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // The first call gives the length without the terminator, the second fills the buffer and
        // its result cuts the terminator off: "Open" gives 4, a buffer of 5 and a text of 4.
        std::string text(GetMenuStringA(menu, i, nullptr, 0, MF_BYPOSITION) + 1, '\0');
        text.resize(GetMenuStringA(menu, i, text.data(), static_cast<int>(text.size()), MF_BYPOSITION));
        MENUITEMINFOA info{.cbSize = sizeof info, .fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU};
        GetMenuItemInfoA(menu, i, TRUE, &info);
        items.push_back({.text = text,
                         .id = info.hSubMenu ? 0 : static_cast<int>(info.wID),
                         .checked = (info.fState & MFS_CHECKED) != 0,
                         .radio = (info.fType & MFT_RADIOCHECK) != 0,
                         .enabled = (info.fState & MFS_DISABLED) == 0,
                         .items = info.hSubMenu ? ReadMenu(info.hSubMenu) : std::vector<MenuItem>{}});
    }
    return items;
}

template <typename T>
T TakeFirst(std::deque<T>& queue, const char* complaint) {
    if (queue.empty()) {
        ADD_FAILURE() << complaint;
        return {};
    }
    T first = std::move(queue.front());
    queue.pop_front();
    return first;
}

}  // namespace

const MenuItem* MenuItem::find(std::initializer_list<std::string_view> path) const {
    const MenuItem* item = this;
    for (const std::string_view step : path) {
        // Texts must match exactly, including any ampersand or shortcut text in the entry. Among
        // equal texts the first wins, and an empty path yields the entry itself.
        const auto found = std::ranges::find(item->items, step, &MenuItem::text);
        if (found == item->items.end()) return nullptr;
        item = &*found;
    }
    return item;
}

const MenuItem& MenuItem::at(std::initializer_list<std::string_view> path) const {
    if (const MenuItem* item = find(path)) return *item;
    ADD_FAILURE() << "the menu has no entry " << testing::PrintToString(path);
    static const MenuItem missing{.enabled = false};
    return missing;
}

std::vector<std::string> MenuItem::texts() const {
    std::vector<std::string> all;
    for (const MenuItem& item : items) all.push_back(item.text);
    return all;
}

Prompts::Prompts() {
    watch_.onMessageBox = [this](const MessageBoxText& box) {
        boxes_.push_back(box);
        // The function is cleared before it runs, so a further box that it brings up does not
        // start it again.
        if (insideBox) std::exchange(insideBox, nullptr)();
    };
    watch_.onMenu = [this](HMENU menu) { menus.push_back({.items = ReadMenu(menu)}); };
    watch_.onFileDialog = [this](const std::string& title) {
        fileDialogTitles.push_back(title);
        return TakeFirst(fileNames_, ("unexpected file dialog: " + title).c_str());
    };
}

Prompts::~Prompts() {
    for (const MessageBoxText& box : boxes_) ADD_FAILURE() << "unexpected message box: " << box;
}

MessageBoxText Prompts::takeBox() {
    // The outcome can be ignored, since after a timeout the queue is still empty and TakeFirst
    // reports that.
    std::ignore = WaitUntil([this] { return !boxes_.empty(); });
    return TakeFirst(boxes_, "no message box appeared");
}

std::vector<MessageBoxText> Prompts::takeBoxes() {
    const auto taken = std::exchange(boxes_, {});
    return {taken.begin(), taken.end()};
}

}  // namespace korvala::test
