// The FaceSet that is one polygon. It may be concave, so the GLU tessellator cuts it into triangles.
#pragma once

#include "instance/record_formats.h"
#include "render/word_reader.h"

namespace korvala {

// The payload is [P] [N] for the face, then [P] [N] V for each corner. Colours are opaque, and there is no texture.
void DrawPolygon(Bindings bindings, WordReader in);

}  // namespace korvala
