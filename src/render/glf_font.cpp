/*
 * Parses vector fonts from a byte span and loads them from disk. The loader reads at most a fixed
 * number of bytes and hands them to the parser, which takes values off the front of the span, so
 * each read is checked against what is left. Parsing stops at the first error, and the loader
 * returns only a font that came through whole.
 */
#include "render/glf_font.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>

#include "instance/file.h"

namespace korvala {
namespace {

static_assert(std::endian::native == std::endian::little, "vertices are copied as they stand in the file");

struct FileHeader {
    char magic[kGlfMagic.size()];
    char name[kGlfNameSize];
    uint8_t symbolCount;
    uint8_t reserved[kGlfReservedSize];
};

struct SymbolHeader {
    uint8_t code, vertexCount, triangleCount, contourCount;
};

// Values are copied straight over these structs, so padding would shift whatever follows it. The
// header adds up as 3 + 96 + 1 + 28 = 128 bytes.
static_assert(sizeof(FileHeader) == 128 && sizeof(SymbolHeader) == 4 && sizeof(GlfVertex) == 8);

// Whatever a file holds beyond this belongs to no symbol.
constexpr size_t kMaxSymbolSize = sizeof(SymbolHeader) + kGlfMaxCount * (sizeof(GlfVertex) + 3 + 1);
// With every count at 255 a symbol takes 4 + 255 * 12 = 3064 bytes, and the whole file 128 + 255 *
// 3064 = 781448.
constexpr size_t kMaxFileSize = sizeof(FileHeader) + kGlfMaxCount * kMaxSymbolSize;

// Takes a value off the front of the bytes, unless they end before it does.
template <typename Value>
bool Take(std::span<const uint8_t>& bytes, Value& value) {
    if (bytes.size() < sizeof value) return false;
    std::memcpy(&value, bytes.data(), sizeof value);
    bytes = bytes.subspan(sizeof value);
    return true;
}

// Stops at the first element that the bytes cannot fill. A count of 0 succeeds and takes nothing.
template <typename Value>
bool Take(std::span<const uint8_t>& bytes, std::vector<Value>& values, uint8_t count) {
    values.resize(count);
    return std::ranges::all_of(values, [&](Value& value) { return Take(bytes, value); });
}

// The last search looks for neighbours that fail to ascend: contour ends {3, 7} pass, {3, 3} do
// not.
bool HasSoundIndices(const GlfSymbol& symbol) {
    const auto isVertex = [&](uint8_t index) { return index < symbol.vertices.size(); };
    const auto isTriangle = [&](const auto& corners) { return std::ranges::all_of(corners, isVertex); };
    return std::ranges::all_of(symbol.triangles, isTriangle) && std::ranges::all_of(symbol.contourEnds, isVertex) &&
           std::ranges::adjacent_find(symbol.contourEnds, std::greater_equal()) == symbol.contourEnds.end();
}

bool ReadSymbol(std::span<const uint8_t>& bytes, const SymbolHeader& header, GlfSymbol& symbol) {
    if (!Take(bytes, symbol.vertices, header.vertexCount) || !Take(bytes, symbol.triangles, header.triangleCount) ||
        !Take(bytes, symbol.contourEnds, header.contourCount)) {
        return false;
    }
    // A symbol without vertices keeps the starting values, with minX at 10 above maxX at -10.
    for (const GlfVertex& vertex : symbol.vertices) {
        symbol.minX = std::min(symbol.minX, vertex.x);
        symbol.maxX = std::max(symbol.maxX, vertex.x);
    }
    return HasSoundIndices(symbol);
}

}  // namespace

GlfResult GlfReadFont(std::span<const uint8_t> bytes, GlfFont& font) {
    FileHeader file;
    if (!Take(bytes, file) || !std::ranges::equal(file.magic, kGlfMagic)) return GlfResult::IncorrectFormat;
    for (int i = 0; i < file.symbolCount; ++i) {
        SymbolHeader header;
        if (!Take(bytes, header)) return GlfResult::IncorrectFormat;
        std::optional<GlfSymbol>& symbol = font.symbols[header.code];
        // This has to come before emplace, which would replace the earlier symbol unnoticed.
        if (symbol) return GlfResult::RepeatedSymbol;
        if (!ReadSymbol(bytes, header, symbol.emplace(GlfSymbol{}))) return GlfResult::IncorrectFormat;
    }
    return GlfResult::Ok;
}

std::optional<GlfFont> GlfLoadFont(const std::string& path) {
    const File file = OpenFile(path, "rb");
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes(kMaxFileSize);
    // Cuts the buffer to what was read, or the zeros behind a short file would be parsed as data.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));

    GlfFont font;
    const GlfResult result = GlfReadFont(bytes, font);
    if (result == GlfResult::Ok) return font;
    std::printf("Error reading font file: %s\n",
                result == GlfResult::RepeatedSymbol ? "encountered symbols in font" : "incorrect file format");
    return std::nullopt;
}

}  // namespace korvala
