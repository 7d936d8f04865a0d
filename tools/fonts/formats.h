// The two forms in which the plug-in takes a font.
#pragma once

#include <span>
#include <string>

#include "fonts/typeface.h"

namespace korvala {

// The C++ source that defines kPolygonFonts of render/polygon_fonts.h.
std::string PolygonFontsSource(std::span<const Typeface> families);

// The bytes of a file as render/glf_font.h describes it.
std::string GlfFile(const Typeface& typeface, std::string_view name);

}  // namespace korvala
