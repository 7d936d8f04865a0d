// Threads that are always joined, and the events that wake them.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace korvala {

struct Thread {
    void* handle = nullptr;  // null before the start and after the join
};

enum class ThreadPriority { Normal, Lowest };

[[nodiscard]] bool StartThread(Thread& thread, std::function<void()> body,
                               ThreadPriority priority = ThreadPriority::Normal);

// Waits for the thread's end; the caller has woken it. Does nothing for a thread that was not started.
void JoinThread(Thread& thread);

// Stays set until it is reset.
class Event {
public:
    enum class Kind {
        Gate,     // set at first
        Request,  // not set at first, and reset by the one wait that it ends
    };

    Event();
    // Shared with everybody on the desktop who uses the name. One that exists already is taken as it is.
    Event(const char* name, Kind kind);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    // True when the event is set, or becomes set within the time.
    bool wait(uint32_t milliseconds) const;
    void* handle() const { return handle_; }

private:
    void* handle_;
};

inline constexpr uint32_t kWaitForever = UINT32_MAX;

// The first of the events that is set, or becomes set within the time; null when none does.
const Event* WaitForAny(std::initializer_list<const Event*> events, uint32_t milliseconds);

}  // namespace korvala
