// LineSet and PointSet records, which show their colours without shading.
#pragma once

#include "render/walk.h"

namespace korvala {

// [P] [N] for the whole record, then [P] [N] V for each vertex.
void DrawLineSet(WndProp* wp, RecordHeader& record, WordReader in);
// [P] for the whole record, then [P] [N] V for each point. Unless its normals are "per face", it is lit.
void DrawPointSet(WndProp* wp, RecordHeader& record, WordReader in);

// Emits the material's diffuse colour as well as its emission, and reflects nothing.
Material UnlitMaterial(const Material& material);

}  // namespace korvala
