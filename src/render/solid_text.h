// Text in a GLF font, as extruded letters.
#pragma once

#include <string_view>

#include "render/glf_font.h"

namespace korvala {

// From left to right, beginning at x = -1, with the letters' backs in the plane z = 1. The current material colours
// them; `contouring` adds their edges in black.
void GlfDrawSolidString(const GlfFont& font, std::string_view text, bool contouring);

// How far the pen moves on from the first character of a text that is not empty.
float GlfAdvance(const GlfFont& font, std::string_view text);

}  // namespace korvala
