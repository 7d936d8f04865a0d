/*
 * Asks Windows for the memory counters of the current process. Both figures come from one helper,
 * so a query that fails also fails the test, whichever was wanted.
 */
#include "support/resident.h"

#include <windows.h>
// This header needs <windows.h> before it.
#include <psapi.h>

#include <gtest/gtest.h>

namespace korvala::test {
namespace {

PROCESS_MEMORY_COUNTERS Counters() {
    PROCESS_MEMORY_COUNTERS counters{.cb = sizeof(PROCESS_MEMORY_COUNTERS)};
    EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
    return counters;
}

}  // namespace

uint64_t ResidentBytes() {
    return Counters().WorkingSetSize;
}

uint64_t PeakResidentBytes() {
    return Counters().PeakWorkingSetSize;
}

}  // namespace korvala::test
