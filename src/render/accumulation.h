// Antialiasing by accumulation: the scene is drawn several times, each shifted by a fraction of a pixel, and the
// pictures are averaged. Few contexts have an accumulation buffer nowadays; without one the sums are kept in memory.
#pragma once

#include "instance/instance.h"

namespace korvala {

inline constexpr int kMaxAccumulationPasses = 64;

struct Jitter {
    float x = 0, y = 0;  // pixels
};

// None unless there are 2, 4, 8 or 16 passes.
Jitter PassJitter(const WndProp* wp);

struct Accumulator {
    MemoryBlock picture, sums;  // both empty when the context's own buffer serves
};

// Sets the context's number of passes: the wanted one, or 1 when there is no memory for more.
Accumulator BeginAccumulation(WndProp* wp, int wantedPasses);
// After each pass. The last one puts the average into the draw buffer.
void AccumulatePass(const WndProp* wp, Accumulator& accumulator);

}  // namespace korvala
