/*
 * Shows a modal error box and reports the thread's focus window.
 */
#include "platform/message_box.h"

#include <windows.h>

#include <string>

namespace korvala {

void ErrorBox(std::string_view text, const BoxStyle& style) {
    constexpr size_t kMaxText = 4095;
    // Indexed by BoxIcon, so both must keep the same order: Stop is 2, MB_ICONHAND.
    constexpr UINT kIcons[] = {0, MB_ICONEXCLAMATION, MB_ICONHAND};
    MessageBoxA(style.owner, std::string(text.substr(0, kMaxText)).c_str(), style.caption,
                MB_OK | kIcons[static_cast<int>(style.icon)]);
}

WindowHandle FocusWindow() {
    return GetFocus();
}

}  // namespace korvala
