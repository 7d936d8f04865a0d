// How much of this process's memory is resident, as the system counts it, not as the code thinks it has allocated.
#pragma once

#include <cstdint>

namespace korvala::test {

uint64_t ResidentBytes();
// The most that was resident at any time since the process started.
uint64_t PeakResidentBytes();

}  // namespace korvala::test
