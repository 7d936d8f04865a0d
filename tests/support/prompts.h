// Records and answers the real message boxes, file dialogs and popup menus of the test's thread.
#pragma once

#include <deque>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "browser/prompt_watch.h"

namespace browser {
std::ostream& operator<<(std::ostream& out, const MessageBoxText& box);
}

namespace korvala::test {

using browser::MessageBoxText;
using browser::WindowText;

// An entry of a menu as it was shown. The menu itself is an entry without text, and so is a separator.
struct MenuItem {
    std::string text;
    int id = 0;
    bool checked = false;
    bool radio = false;  // The mark is a bullet.
    bool enabled = true;
    std::vector<MenuItem> items;

    // The entry at the end of a path of texts; null when there is none.
    const MenuItem* find(std::initializer_list<std::string_view> path) const;
    // The same for one that has to be there.
    const MenuItem& at(std::initializer_list<std::string_view> path) const;
    std::vector<std::string> texts() const;
};

class Prompts {
public:
    Prompts();
    // Fails the test for every box that was not taken.
    ~Prompts();

    // Boxes are answered at once with OK or Yes. This waits for one if need be, and returns the oldest not yet taken.
    MessageBoxText takeBox();
    std::vector<MessageBoxText> takeBoxes();

    // The name to enter in the next file dialog; an empty one cancels it. A dialog with no answer fails the test.
    void answerFileDialog(std::string name) { fileNames_.push_back(std::move(name)); }

    // Runs once, while the next message box is up: what a browser may do from the box's message loop.
    std::function<void()> insideBox;

    std::vector<std::string> fileDialogTitles;
    std::vector<MenuItem> menus;  // They are dismissed at once.

private:
    browser::PromptWatch watch_;
    std::deque<MessageBoxText> boxes_;
    std::deque<std::string> fileNames_;
};

}  // namespace korvala::test
