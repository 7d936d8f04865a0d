// Shapes that a few numbers describe: the cube, cone and cylinder, centred on the origin with y up, and the height
// field.
#pragma once

#include "render/walk.h"

namespace korvala {

void DrawCube(WndProp* wp, RecordHeader& record, WordReader in);
void DrawCone(WndProp* wp, RecordHeader& record, WordReader in);
void DrawCylinder(WndProp* wp, RecordHeader& record, WordReader in);
void DrawElevationGrid(WndProp* wp, RecordHeader& record, WordReader in);

}  // namespace korvala
