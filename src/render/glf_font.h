// GLF font files: the vector fonts of the annotations. Each symbol is a flat shape, given both as triangles and as the
// contours around them.
//
//   header   "GLF", a name of 96 bytes, the number of symbols (u8), 28 reserved bytes
//   symbol   character code, V, T, C (u8 each); V vertices (x, y as little-endian floats); T triangles (three u8
//            vertex indices); C contours (the u8 index of each one's last vertex)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvala {

inline constexpr std::string_view kGlfMagic = "GLF";
inline constexpr size_t kGlfNameSize = 96, kGlfReservedSize = 28;
inline constexpr size_t kGlfMaxCount = UINT8_MAX;  // of symbols, and of anything in a symbol

// By font number: serif, sans, typewriter. They lie beside the configuration file.
inline constexpr std::array kGlfFileNames{"times_new1.glf", "arial1.glf", "courier1.glf"};

struct GlfVertex {
    float x, y;
};

// Every index lies within the vertices, and the contour ends ascend. Vertices after the last contour are no part of the
// outline but count towards the symbol's width, which is how a font keeps its letters apart.
struct GlfSymbol {
    std::vector<GlfVertex> vertices;
    std::vector<std::array<uint8_t, 3>> triangles;  // clockwise
    std::vector<uint8_t> contourEnds;
    float minX = 10, maxX = -10;
};

struct GlfFont {
    std::array<std::optional<GlfSymbol>, 256> symbols;

    const std::optional<GlfSymbol>& operator[](char c) const { return symbols[static_cast<uint8_t>(c)]; }
};

enum class GlfResult { Ok, IncorrectFormat, RepeatedSymbol };

// Fills an empty font, which is of no use unless the result is Ok.
GlfResult GlfReadFont(std::span<const uint8_t> bytes, GlfFont& font);

// Nothing for a file that is missing, or malformed, which is reported on standard output.
std::optional<GlfFont> GlfLoadFont(const std::string& path);

}  // namespace korvala
