#include "platform/thread.h"

#include <process.h>
#include <windows.h>

#include <memory>

namespace korvala {
namespace {

using Body = std::function<void()>;

unsigned __stdcall RunBody(void* argument) {
    const std::unique_ptr<Body> body(static_cast<Body*>(argument));
    (*body)();
    return 0;
}

}  // namespace

bool StartThread(Thread& thread, Body body, ThreadPriority priority) {
    auto* argument = new Body(std::move(body));
    thread.handle = reinterpret_cast<void*>(_beginthreadex(nullptr, 0, RunBody, argument, 0, nullptr));
    if (!thread.handle) {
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

}  // namespace korvala
