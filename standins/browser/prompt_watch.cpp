/*
 * Intercepts the dialogs and popup menus of the thread that creates a PromptWatch, passes them to
 * its callbacks and answers them. A hook sees sent messages after the window procedure has handled
 * them, so a dialog's controls are already filled in when they are read. Hook passes new dialogs
 * to dialogOpened, which picks the callback by the library behind the dialog. The hook procedure
 * gets no context pointer, so it reaches the watch through a global.
 */
#include "browser/prompt_watch.h"

#include <dlgs.h>

namespace browser {
namespace {

const PromptWatch* activeWatch = nullptr;

// A dialog is told by where its procedure lies. Only the call of the procedure's own character set gives its address.
bool ComesFrom(HWND dialog, const char* library) {
    // The other call yields a handle that lies in no module, so its lookup fails and the loop goes
    // on.
    for (const auto get : {GetWindowLongPtrA, GetWindowLongPtrW}) {
        HMODULE module;
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<const char*>(get(dialog, DWLP_DLGPROC)), &module) &&
            module == GetModuleHandleA(library)) {
            return true;
        }
    }
    return false;
}

// A message box has two static controls, the icon and the text.
std::string MessageOf(HWND box) {
    for (HWND label = nullptr; (label = FindWindowExA(box, label, "Static", nullptr));) {
        if ((GetWindowLongA(label, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return WindowText(label);
    }
    return "";
}

}  // namespace

std::string WindowText(HWND window) {
    // One more for the terminating null, which the resize then cuts off.
    std::string text(GetWindowTextLengthA(window) + 1, '\0');
    text.resize(GetWindowTextA(window, text.data(), static_cast<int>(text.size())));
    return text;
}

PromptWatch::PromptWatch() : hook_(SetWindowsHookExA(WH_CALLWNDPROCRET, Hook, nullptr, GetCurrentThreadId())) {
    activeWatch = this;
}

PromptWatch::~PromptWatch() {
    // The hook goes first, because Hook uses activeWatch without checking it for null.
    UnhookWindowsHookEx(hook_);
    activeWatch = nullptr;
}

LRESULT CALLBACK PromptWatch::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto& sent = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (sent.message == WM_INITDIALOG) activeWatch->dialogOpened(sent.hwnd);
        if (sent.message == WM_INITMENUPOPUP && activeWatch->onMenu) {
            activeWatch->onMenu(reinterpret_cast<HMENU>(sent.wParam));
            // The menu is not shown yet at this point, so Escape is queued for the menu's own loop
            // to read.
            PostMessageA(sent.hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void PromptWatch::dialogOpened(HWND dialog) const {
    // A file dialog can contain child dialogs that are initialised too; only the outer one is to
    // be answered.
    if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) return;

    if (onMessageBox && ComesFrom(dialog, "user32.dll")) {
        onMessageBox({WindowText(dialog), MessageOf(dialog)});
        // A hidden Yes button does not count. Without such a button the style reads as 0, and the
        // answer is OK.
        const bool asks = GetWindowLongA(GetDlgItem(dialog, IDYES), GWL_STYLE) & WS_VISIBLE;
        EndDialog(dialog, asks ? IDYES : IDOK);
    } else if (onFileDialog && ComesFrom(dialog, "comdlg32.dll")) {
        const std::string name = onFileDialog(WindowText(dialog));
        // Which control holds the name depends on the dialog's style; setting the text of an
        // absent one merely fails.
        for (const int nameField : {edt1, cmb13}) SetDlgItemTextA(dialog, nameField, name.c_str());
        PostMessageA(dialog, WM_COMMAND, name.empty() ? IDCANCEL : IDOK, 0);
    }
}

}  // namespace browser
