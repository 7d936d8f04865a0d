/*
 * Polls a condition on the calling thread and dispatches that thread's window messages between the
 * checks, so work that arrives as messages goes on during the wait.
 */
#include "support/wait.h"

#include <windows.h>

namespace korvala::test {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    constexpr DWORD kPollMilliseconds = 2;  // Other threads change conditions without sending a message.
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        // The condition is asked before the clock, so even a zero deadline gives it one try.
        if (std::chrono::steady_clock::now() > end) return false;
        if (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMilliseconds, QS_ALLINPUT);
        }
    }
    return true;
}

bool MessagesWaiting() {
    MSG message;
    return PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace korvala::test
