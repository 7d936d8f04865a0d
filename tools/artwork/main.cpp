// Usage: artwork FOLDER
//
// Writes the drawings of drawings.h as the cursor and bitmap files that the module's resource script takes in.

#include <span>

#include "artwork/drawings.h"
#include "output/output.h"

namespace korvala {
namespace {

using Rows = std::span<const std::string_view>;

constexpr int kCursorSize = 32;
constexpr int kCursorCentre = 15;
constexpr int kButtonSize = 13;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kButtonFace = 0xC0C0C0;  // becomes the user's button colour when the bitmap is loaded

constexpr size_t kInfoHeaderSize = 40, kPaletteSize = 2 * 4;

// x and y count from the middle of the drawing.
bool HasInk(Rows rows, int x, int y) {
    const int radius = static_cast<int>(rows.size() / 2);
    return std::abs(x) <= radius && std::abs(y) <= radius && rows[y + radius][x + radius] == '#';
}

bool IsNearInk(Rows rows, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (HasInk(rows, x + dx, y + dy)) return true;
        }
    }
    return false;
}

// The header and the two colours of a picture with one bit per pixel.
void WriteBitmapInfo(LittleEndianWriter& out, int width, int height, uint32_t colour0, uint32_t colour1) {
    const size_t end = out.bytes.size() + kInfoHeaderSize;
    out.u32(kInfoHeaderSize);
    out.u32(width);
    out.u32(height);
    out.u16(1);  // planes
    out.u16(1);  // bits per pixel
    out.zeros(end - out.bytes.size());
    out.u32(colour0);
    out.u32(colour1);
}

// A square of up to 32 pixels, so that a row is one word: bottom row first, leftmost pixel in the highest bit.
template <typename IsSet>
void WriteBits(LittleEndianWriter& out, int size, int centre, IsSet isSet) {
    for (int y = size - 1; y >= 0; --y) {
        uint32_t row = 0;
        for (int x = 0; x < size; ++x) row |= uint32_t{isSet(x - centre, y - centre)} << (31 - x);
        for (int shift = 24; shift >= 0; shift -= 8) out.u8(row >> shift);
    }
}

// Black with a white rim, which shows on any scene.
std::string CursorFile(Rows rows) {
    LittleEndianWriter image;
    WriteBitmapInfo(image, kCursorSize, 2 * kCursorSize, kBlack, kWhite);  // the colours, then the transparency mask
    WriteBits(image, kCursorSize, kCursorCentre,
              [rows](int x, int y) { return IsNearInk(rows, x, y) && !HasInk(rows, x, y); });
    WriteBits(image, kCursorSize, kCursorCentre, [rows](int x, int y) { return !IsNearInk(rows, x, y); });

    constexpr size_t kCursorType = 2, kDirectorySize = 22;
    LittleEndianWriter out;
    out.zeros(2);
    out.u16(kCursorType);
    out.u16(1);  // images
    out.u8(kCursorSize);
    out.u8(kCursorSize);
    out.zeros(2);
    out.u16(kCursorCentre);  // the hot spot
    out.u16(kCursorCentre);
    out.u32(image.bytes.size());
    out.u32(kDirectorySize);
    return out.bytes + image.bytes;
}

std::string BitmapFile(Rows rows, uint32_t ink) {
    LittleEndianWriter image;
    WriteBitmapInfo(image, kButtonSize, kButtonSize, kButtonFace, ink);
    WriteBits(image, kButtonSize, kButtonSize / 2, [rows](int x, int y) { return HasInk(rows, x, y); });

    constexpr size_t kFileHeaderSize = 14;
    LittleEndianWriter out{"BM"};
    out.u32(kFileHeaderSize + image.bytes.size());
    out.zeros(4);
    out.u32(kFileHeaderSize + kInfoHeaderSize + kPaletteSize);
    return out.bytes + image.bytes;
}

}  // namespace
}  // namespace korvala

int main(int argc, char** argv) {
    using namespace korvala;
    if (argc != 2) FailGenerator("usage: artwork FOLDER");
    const std::filesystem::path folder = argv[1];
    for (const CursorDrawing& cursor : kCursorDrawings) WriteOutput(folder / cursor.fileName, CursorFile(cursor.rows));
    for (const ButtonDrawing& button : kButtonDrawings) {
        WriteOutput(folder / button.fileName, BitmapFile(button.rows, button.ink));
    }
}
