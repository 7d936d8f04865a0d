// A lock that its holder may take again, and the guard that holds it for a scope.
#pragma once

#include <cstddef>

namespace korvala {

struct Lock {
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    alignas(void*) std::byte section[40];  // the system's critical section
};

class [[nodiscard]] LockGuard {
public:
    explicit LockGuard(Lock& lock);
    ~LockGuard();
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    Lock& lock_;
};

}  // namespace korvala
