// The two clocks: coarse ticks for stamps and animation, the performance counter for timing.
#pragma once

#include <cstdint>

namespace korvala {

// Milliseconds since the system started; wraps after 49 days.
uint32_t TickCount();

int64_t PerformanceCounter();
double SecondsBetween(int64_t earlierCounter, int64_t laterCounter);

}  // namespace korvala
