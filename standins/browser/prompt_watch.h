// Lets a host that runs without a person see the real message boxes, file dialogs and popup menus of its thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace browser {

struct MessageBoxText {
    std::string caption;
    std::string text;
    bool operator==(const MessageBoxText&) const = default;
};

// There is at most one at a time. What it has no function for is left to a person.
class PromptWatch {
public:
    PromptWatch();
    PromptWatch(const PromptWatch&) = delete;
    ~PromptWatch();

    // The box is then answered with OK, or with Yes.
    std::function<void(const MessageBoxText&)> onMessageBox;
    // Returns the file name to enter; an empty one cancels.
    std::function<std::string(const std::string& title)> onFileDialog;
    // The menu is then dismissed.
    std::function<void(HMENU)> onMenu;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    void dialogOpened(HWND dialog) const;

    HHOOK hook_;
};

std::string WindowText(HWND window);

}  // namespace browser
