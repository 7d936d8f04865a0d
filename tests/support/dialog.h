// Works the real controls of one of the plug-in's dialogs, with the messages that a user's input ends in.
//
//   const DialogProbe dialog(plugin, Command::CameraControl);
//   dialog.enter(IDC_SUBFRAMES, "25");
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "instance/commands.h"
#include "resources/dialog_ids.h"
#include "support/plugin_test.h"

namespace korvala::test {

class DialogProbe {
public:
    // Opens the dialog, or brings it back, and moves it clear of the pictures.
    DialogProbe(Plugin& plugin, Command opening);

    HWND window() const { return window_; }
    bool isOpen() const { return IsWindow(window_); }
    // One that is missing fails the test.
    HWND item(int control) const;

    std::string text(int control) const { return WindowText(item(control)); }
    bool checked(int box) const { return ask(box, BM_GETCHECK) == BST_CHECKED; }
    bool enabled(int control) const { return IsWindowEnabled(item(control)); }
    int position(int slider) const { return ask(slider, TBM_GETPOS); }
    std::pair<int, int> range(int slider) const { return {ask(slider, TBM_GETRANGEMIN), ask(slider, TBM_GETRANGEMAX)}; }
    std::vector<std::string> entries(int list) const;
    int ask(int control, UINT message) const { return static_cast<int>(SendMessageA(item(control), message, 0, 0)); }

    void click(int button) const { ask(button, BM_CLICK); }
    void select(int list, int index) const;
    // Key by key, in place of the edit's text.
    void type(int edit, std::string_view text) const;
    // The same, and Enter.
    void enter(int edit, std::string_view text) const;
    // Takes the thumb there and keeps hold of it.
    void drag(int slider, int position) const;
    void release(int slider) const;
    void slide(int slider, int position) const;
    void scroll(int control, int code) const;
    // Through the message queue, to the control that has the focus.
    void press(int key) const;

private:
    HWND window_;
};

}  // namespace korvala::test
