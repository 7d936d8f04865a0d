// Sphere records: one sphere, or a population of particles with radii, colours, scalars and trails. The user chooses
// what a particle looks like, and may hide particles by one of their scalars.
#pragma once

#include "render/walk.h"

namespace korvala {

void DrawSphere(WndProp* wp, RecordHeader& record, WordReader in);

}  // namespace korvala
