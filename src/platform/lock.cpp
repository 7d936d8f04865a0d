/*
 * Builds a scoped, re-enterable lock on a critical section kept in the lock's own bytes.
 */
#include "platform/lock.h"

#include <windows.h>

namespace korvala {
namespace {

CRITICAL_SECTION* Section(Lock& lock) {
    // Stops the build if the system's structure would overrun those bytes.
    static_assert(sizeof(CRITICAL_SECTION) <= sizeof lock.section);
    return reinterpret_cast<CRITICAL_SECTION*>(lock.section);
}

}  // namespace

Lock::Lock() {
    InitializeCriticalSection(Section(*this));
}

Lock::~Lock() {
    DeleteCriticalSection(Section(*this));
}

LockGuard::LockGuard(Lock& lock) : lock_(lock) {
    EnterCriticalSection(Section(lock_));
}

LockGuard::~LockGuard() {
    LeaveCriticalSection(Section(lock_));
}

}  // namespace korvala
