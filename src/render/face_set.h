// FaceSet records: polygons, triangles, quads, strips and fans, with their attributes between the vertices.
#pragma once

#include "render/walk.h"

namespace korvala {

void DrawFaceSet(WndProp* wp, RecordHeader& record, WordReader in);

}  // namespace korvala
