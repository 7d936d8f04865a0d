#include "ui/dialogs/dialogs.h"

#include <atomic>
#include <memory>
#include <ranges>
#include <utility>

#include "platform/process.h"
#include "ui/dialogs/dialog.h"

namespace korvala {
namespace {

constexpr const DialogKind* kKinds[] = {
    &kLightingControl,     &kCameraControl,    &kSequenceControl, &kTimeSensorControl,
    &kAnnotations,         &kStreamingControl, &kSteeringControl, &kStreamLinesControl,
    &kRemoteConfiguration, &kInfosAndLogs,     &kSessionControl,
};

// Of all instances. The hook is set exactly while there are any, so none is left when the module is unloaded.
std::map<HWND, std::shared_ptr<Dialog>> openDialogs;
HHOOK keyboardHook = nullptr;

// The message loop is the browser's, which knows nothing of our dialogs. Tab, Esc and the mnemonics need this.
LRESULT CALLBACK OfferKeyToDialog(int code, WPARAM removal, LPARAM lParam) {
    MSG& message = *reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && (removal & PM_REMOVE) && message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
        const HWND root = GetAncestor(message.hwnd, GA_ROOT);
        if (openDialogs.contains(root) && IsDialogMessageA(root, &message)) message = {.message = WM_NULL};
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

void SetSlot(const Dialog& dialog) {
    std::atomic_ref(dialog.inst->*dialog.kind.slot).store(dialog.window, std::memory_order_relaxed);
}

void Attach(HWND window, const std::shared_ptr<Dialog>& dialog) {
    if (openDialogs.empty()) {
        keyboardHook = SetWindowsHookExA(WH_GETMESSAGE, OfferKeyToDialog, nullptr, GetCurrentThreadId());
    }
    openDialogs[window] = dialog;
    dialog->window = window;
    SetSlot(*dialog);
    dialog->fill();
}

void Detach(Dialog& dialog) {
    openDialogs.erase(std::exchange(dialog.window, nullptr));
    SetSlot(dialog);
    if (openDialogs.empty()) UnhookWindowsHookEx(std::exchange(keyboardHook, nullptr));
}

bool Closes(const DialogKind& kind, int control) {
    return (control == IDOK && kind.closedBy == ClosedBy::EnterOrEscape) ||
           (control == IDCANCEL && kind.closedBy != ClosedBy::NoKey);
}

void OnNotification(Dialog& dialog, int control, int notification) {
    switch (notification) {
        case BN_CLICKED:
            if (Closes(dialog.kind, control)) return void(DestroyWindow(dialog.window));
            return dialog.handle({control, Trigger::Click});
        case CBN_SELCHANGE: return dialog.handle({control, Trigger::Select});
        case CBN_EDITUPDATE:
        case EN_CHANGE: return dialog.handle({control, Trigger::Type});
        // A numeric edit is a multi-line one with room for one line, so Enter finds it full.
        case EN_MAXTEXT: return dialog.handle({control, Trigger::Enter});
        case EN_KILLFOCUS: return dialog.leave(control);
        default: return;
    }
}

INT_PTR CALLBACK ControlDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        Attach(window, *reinterpret_cast<const std::shared_ptr<Dialog>*>(lParam));
        return TRUE;
    }
    const auto found = openDialogs.find(window);
    if (found == openDialogs.end()) return FALSE;
    const std::shared_ptr<Dialog> dialog = found->second;
    const InstanceHold hold(dialog->inst);
    switch (message) {
        case WM_COMMAND: OnNotification(*dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (LOWORD(wParam) > TB_ENDTRACK) return FALSE;
            dialog->handle({GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), Trigger::Scroll, LOWORD(wParam)});
            return TRUE;
        case WM_CLOSE: DestroyWindow(window); return TRUE;
        case WM_DESTROY: Detach(*dialog); return TRUE;
        default: return FALSE;
    }
}

void OpenDialog(PluginInstance* inst, const DialogKind& kind) {
    if (const HWND open = inst->*kind.slot) {
        ShowWindow(open, SW_RESTORE);
        SetActiveWindow(open);
        return;
    }
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    const auto dialog = std::make_shared<Dialog>(kind, inst);
    const HWND window = CreateDialogParamA(PluginModule(), MAKEINTRESOURCEA(kind.templateId), inst->pWndProp->hwnd,
                                           ControlDlgProc, reinterpret_cast<LPARAM>(&dialog));
    if (window) ShowWindow(window, SW_SHOW);
}

}  // namespace

Dialog* FindDialog(HWND window) {
    const auto found = openDialogs.find(window);
    return found != openDialogs.end() ? found->second.get() : nullptr;
}

void RunDialogCommand(PluginInstance* inst, Command command) {
    for (const DialogKind* kind : kKinds) {
        if (kind->command == command) OpenDialog(inst, *kind);
    }
}

void RefreshDialogs(PluginInstance* inst) {
    for (const DialogKind* kind : kKinds) {
        if (Dialog* dialog = FindDialog(inst->*kind->slot)) dialog->refresh();
    }
}

void CloseDialogs(PluginInstance* inst) {
    for (const DialogKind* kind : kKinds) {
        if (const HWND window = inst->*kind->slot) DestroyWindow(window);
    }
}

void MoveDialogsTo(PluginInstance* inst, HWND window) {
    std::vector<HWND> frontFirst;
    for (HWND shown = GetTopWindow(nullptr); shown; shown = GetWindow(shown, GW_HWNDNEXT)) {
        if (const Dialog* dialog = FindDialog(shown); dialog && dialog->inst == inst) frontFirst.push_back(shown);
    }
    const HWND owner = GetAncestor(window, GA_ROOT);
    for (const HWND dialog : frontFirst | std::views::reverse) {
        // A window manager hears of the new owner when the window is shown anew.
        const bool shown = IsWindowVisible(dialog) && GetWindow(dialog, GW_OWNER) != owner;
        if (shown) ShowWindow(dialog, SW_HIDE);
        SetWindowLongPtrA(dialog, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
        if (shown) ShowWindow(dialog, SW_SHOWNA);
        SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

}  // namespace korvala
