/*
 * Lets any thread have tasks run on the one thread that opened the hand-over. Tasks enter a queue
 * under its lock, and a message posted to a hidden window makes that window's procedure run them
 * in order, with the lock released. Work is cut into short slices so that input, paints and timers
 * get their turn. A caller that waits shares a Completion with its entry, which is signalled when
 * the task has run or is dropped. OpenHandOver has to come first, since without a window nothing
 * is queued.
 */
#include "instance/handover.h"

#include <windows.h>

#include <atomic>
#include <deque>
#include <utility>

#include "instance/instance.h"
#include "platform/process.h"

namespace korvala {
namespace {

constexpr char kClassName[] = "Korvala Hand-over";
constexpr UINT kWakeMessage = WM_APP;
constexpr UINT_PTR kResumeTimer = 1;
constexpr DWORD kSliceMilliseconds = 20;

// finished is set for a dropped task as well, so ran is what tells the two apart. It is shared
// because a waiter may leave before its entry is gone.
struct Completion {
    Event finished;
    std::atomic<bool> ran = false;
};

struct Entry {
    PluginInstance* inst;
    Task task;
    std::shared_ptr<Completion> completion;  // null when nobody waits
};

struct Queue {
    Lock lock;
    std::deque<Entry> entries;
    HWND window = nullptr;
    bool wakePending = false;  // a message or the timer is on its way
    // Atomic because OnWindowThread reads it without the lock.
    std::atomic<DWORD> windowThread = 0;
    DWORD sliceStart = 0;
} queue;

void Wake() {
    // Call with queue.lock held. If posting fails, wakePending stays false and the next Enqueue
    // tries again.
    if (!queue.wakePending) queue.wakePending = PostMessageA(queue.window, kWakeMessage, 0, 0);
}

bool Enqueue(Entry entry) {
    const LockGuard locked(queue.lock);
    if (!queue.window) return false;
    queue.entries.push_back(std::move(entry));
    Wake();
    return true;
}

// Wakes the window again for what is left, so that the queue keeps moving while this entry shows a message box.
std::optional<Entry> Dequeue() {
    const LockGuard locked(queue.lock);
    if (queue.entries.empty()) return std::nullopt;
    Entry entry = std::move(queue.entries.front());
    queue.entries.pop_front();
    if (!queue.entries.empty()) Wake();
    return entry;
}

template <typename Predicate>
void DropIf(Predicate predicate) {
    const LockGuard locked(queue.lock);
    for (const Entry& entry : queue.entries) {
        if (entry.completion && predicate(entry)) entry.completion->finished.set();
    }
    std::erase_if(queue.entries, predicate);
}

void Run(const Entry& entry) {
    {
        // The hold ends with this block, before the waiting thread is told that the task is
        // finished.
        std::optional<InstanceHold> hold;
        if (entry.inst) hold.emplace(entry.inst);
        entry.task();
    }
    if (!entry.completion) return;
    entry.completion->ran = true;
    entry.completion->finished.set();
}

bool SliceUsedUp() {
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF6 to 10 is 20, a
    // full slice.
    return GetTickCount() - queue.sliceStart >= kSliceMilliseconds;
}

// Posted messages come before input, paints and timers. So once a slice, if any of those is waiting, the queue
// steps back behind them and resumes from a timer of its own.
bool StepBack(HWND window) {
    if (!SliceUsedUp()) return false;
    queue.sliceStart = GetTickCount();
    // If the timer cannot be set, this returns false and the slice runs at once, so the wake is
    // not lost. While the timer is pending, wakePending stays true and no further message is
    // posted.
    return HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT | QS_TIMER)) && SetTimer(window, kResumeTimer, 1, nullptr);
}

void RunSlice() {
    {
        const LockGuard locked(queue.lock);
        // Cleared before the first Dequeue, which could not post a new wake for the remaining
        // entries otherwise.
        queue.wakePending = false;
    }
    while (const std::optional<Entry> entry = Dequeue()) {
        Run(*entry);
        if (SliceUsedUp()) break;
    }
}

LRESULT CALLBACK HandOverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWakeMessage:
            if (!StepBack(window)) RunSlice();
            return 0;
        case WM_TIMER:
            // A window timer repeats until it is killed, and one tick is enough.
            KillTimer(window, kResumeTimer);
            queue.sliceStart = GetTickCount();
            RunSlice();
            return 0;
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

// Call it on the thread that is to run the tasks, since a window's messages go to the thread that
// created it.
void OpenHandOver() {
    const WNDCLASSA windowClass{
        .lpfnWndProc = HandOverWindowProc, .hInstance = PluginModule(), .lpszClassName = kClassName};
    RegisterClassA(&windowClass);
    const LockGuard locked(queue.lock);
    if (queue.window) return;
    queue.window = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, PluginModule(), nullptr);
    queue.wakePending = false;
    queue.windowThread = GetCurrentThreadId();
}

void CloseHandOver() {
    const LockGuard locked(queue.lock);
    // DropIf takes queue.lock again, so Lock has to let the same thread in twice. Waiting callers
    // wake and get false.
    DropIf([](const Entry&) { return true; });
    DestroyWindow(std::exchange(queue.window, nullptr));
    UnregisterClassA(kClassName, PluginModule());
}

bool OnWindowThread() {
    return GetCurrentThreadId() == queue.windowThread;
}

void PostToWindowThread(PluginInstance* inst, Task task) {
    Enqueue({inst, std::move(task), nullptr});
}

bool RunOnWindowThread(PluginInstance* inst, Task task, const Event* stop) {
    // Waiting here would block the very thread that has to run the task.
    if (OnWindowThread()) {
        Run({inst, std::move(task), nullptr});
        return true;
    }
    const auto completion = std::make_shared<Completion>();
    if (!Enqueue({inst, std::move(task), completion})) return false;
    const HANDLE events[] = {completion->finished.handle(), stop ? stop->handle() : nullptr};
    WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, INFINITE);
    // After stop, false means only that the task has not finished yet: its entry stays queued and
    // can still run, unless it is dropped.
    return completion->ran;
}

void DropHandedOverTasks(PluginInstance* inst) {
    DropIf([=](const Entry& entry) { return entry.inst == inst; });
}

}  // namespace korvala
