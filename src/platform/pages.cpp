/*
 * Reserves and commits large blocks in one call, then decommits and recommits page ranges inside
 * them, so that a block can shrink and grow back without changing its address.
 */
#include "platform/pages.h"

#include <windows.h>

namespace korvala {

size_t PageBytes() {
    static const size_t bytes = [] {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        return static_cast<size_t>(system.dwPageSize);
    }();
    return bytes;
}

void* TakePages(size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void ReturnPages(void* block) {
    // MEM_RELEASE takes only a size of zero, and gives up the whole reservation.
    VirtualFree(block, 0, MEM_RELEASE);
}

void ReleasePages(void* first, size_t bytes) {
    VirtualFree(first, bytes, MEM_DECOMMIT);
}

bool RestorePages(void* first, size_t bytes) {
    return VirtualAlloc(first, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

}  // namespace korvala
