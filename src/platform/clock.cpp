/*
 * Reads the system's two clocks and turns performance counter differences into seconds.
 */
#include "platform/clock.h"

#include <windows.h>

namespace korvala {

uint32_t TickCount() {
    return GetTickCount();
}

int64_t PerformanceCounter() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

// Subtracting as integers first keeps precision: 5,000,000 counts at 10,000,000 a second give 0.5.
double SecondsBetween(int64_t earlierCounter, int64_t laterCounter) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(laterCounter - earlierCounter) / static_cast<double>(frequency.QuadPart);
}

}  // namespace korvala
