/*
 * Finds the dialog that a command leaves active and works its controls by window message. Controls
 * set by message do not notify their parent, so select and drag first change the control and then
 * send the dialog the notification themselves. Messages are sent, and so handled on return, except
 * in press, which posts.
 */
#include "support/dialog.h"

namespace korvala::test {

DialogProbe::DialogProbe(Plugin& plugin, Command opening) {
    constexpr POINT kClearOfPictures{520, 260};
    plugin.command(opening);
    window_ = GetActiveWindow();
    EXPECT_TRUE(GetWindow(window_, GW_OWNER)) << "no dialog has opened";
    SetWindowPos(window_, nullptr, kClearOfPictures.x, kClearOfPictures.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

HWND DialogProbe::item(int control) const {
    const HWND found = GetDlgItem(window_, control);
    EXPECT_TRUE(found) << "no control " << control;
    return found;
}

std::vector<std::string> DialogProbe::entries(int list) const {
    std::vector<std::string> texts;
    for (int index = 0; index < ask(list, CB_GETCOUNT); ++index) {
        // CB_GETLBTEXT also writes a closing null, which falls on the string's own terminator, so
        // the length without it is enough.
        std::string& text = texts.emplace_back(SendMessageA(item(list), CB_GETLBTEXTLEN, index, 0), '\0');
        SendMessageA(item(list), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    }
    return texts;
}

void DialogProbe::select(int list, int index) const {
    EXPECT_EQ(SendMessageA(item(list), CB_SETCURSEL, index, 0), index);
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), reinterpret_cast<LPARAM>(item(list)));
}

void DialogProbe::type(int edit, std::string_view text) const {
    SetFocus(item(edit));
    const HWND field = GetFocus();  // a combo box passes it on to its edit
    SendMessageA(field, EM_SETSEL, 0, -1);
    // Typing replaces the selected text, but with no characters to type the selection has to be
    // cleared.
    if (text.empty()) SendMessageA(field, WM_CLEAR, 0, 0);
    for (const char c : text) SendMessageA(field, WM_CHAR, c, 0);
}

void DialogProbe::enter(int edit, std::string_view text) const {
    type(edit, text);
    SendMessageA(item(edit), WM_CHAR, '\r', 0);
}

void DialogProbe::drag(int slider, int position) const {
    SetFocus(item(slider));
    SendMessageA(item(slider), TBM_SETPOS, TRUE, position);
    scroll(slider, TB_THUMBTRACK);
}

void DialogProbe::release(int slider) const {
    scroll(slider, TB_THUMBPOSITION);
    scroll(slider, TB_ENDTRACK);
}

void DialogProbe::slide(int slider, int position) const {
    drag(slider, position);
    release(slider);
}

void DialogProbe::scroll(int control, int code) const {
    SendMessageA(window_, WM_HSCROLL, code, reinterpret_cast<LPARAM>(item(control)));
}

void DialogProbe::press(int key) const {
    SetActiveWindow(window_);
    // Posted, because accelerators and dialog keys are picked out by the message loop, which a
    // sent message passes by.
    PostMessageA(GetFocus(), WM_KEYDOWN, key, 0);
    // PM_NOREMOVE leaves the key for the loop; the wait ends when no key message, WM_CHAR
    // included, is left.
    EXPECT_TRUE(WaitUntil([] {
        MSG message;
        return !PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
    }));
}

}  // namespace korvala::test
