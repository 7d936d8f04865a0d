/*
 * Runs function objects on system threads and wraps Win32 events. StartThread hands a heap copy of
 * the body to RunBody, which frees it; JoinThread waits, then closes and clears the handle, so a
 * second join does nothing.
 */
#include "platform/thread.h"

#include <process.h>
#include <windows.h>

#include <memory>
#include <vector>

namespace korvala {
namespace {

using Body = std::function<void()>;

unsigned __stdcall RunBody(void* argument) {
    // Destroys the body and its captures on this thread, before a join can return.
    const std::unique_ptr<Body> body(static_cast<Body*>(argument));
    (*body)();
    return 0;
}

}  // namespace

bool StartThread(Thread& thread, Body body, ThreadPriority priority) {
    auto* argument = new Body(std::move(body));
    thread.handle = reinterpret_cast<void*>(_beginthreadex(nullptr, 0, RunBody, argument, 0, nullptr));
    if (!thread.handle) {
        // No thread has taken the body over, so it is still ours to free.
        delete argument;
        return false;
    }
    if (priority == ThreadPriority::Lowest) SetThreadPriority(thread.handle, THREAD_PRIORITY_LOWEST);
    return true;
}

void JoinThread(Thread& thread) {
    if (!thread.handle) return;
    WaitForSingleObject(thread.handle, INFINITE);
    CloseHandle(thread.handle);
    thread.handle = nullptr;
}

Event::Event() : handle_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

Event::Event(const char* name, Kind kind)
    : handle_(CreateEventA(nullptr, kind == Kind::Gate, kind == Kind::Gate, name)) {
    // Another program may hold the name for something else. The event is then our own.
    if (!handle_) handle_ = CreateEventA(nullptr, kind == Kind::Gate, kind == Kind::Gate, nullptr);
}

Event::~Event() {
    CloseHandle(handle_);
}

void Event::set() {
    SetEvent(handle_);
}

void Event::reset() {
    ResetEvent(handle_);
}

bool Event::wait(uint32_t milliseconds) const {
    return WaitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0;
}

const Event* WaitForAny(std::initializer_list<const Event*> events, uint32_t milliseconds) {
    // Lets the time be passed to the system unchanged.
    static_assert(kWaitForever == INFINITE);
    std::vector<HANDLE> handles;
    for (const Event* event : events) handles.push_back(event->handle());
    const DWORD count = static_cast<DWORD>(handles.size());
    // A timeout (258) and WAIT_FAILED (the largest DWORD) both end up beyond count, since a wait
    // takes at most 64 handles. With no events the call fails, and the result is null.
    const DWORD index = WaitForMultipleObjects(count, handles.data(), FALSE, milliseconds) - WAIT_OBJECT_0;
    return index < count ? events.begin()[index] : nullptr;
}

}  // namespace korvala
