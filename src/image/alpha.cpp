#include "image/alpha.h"

#include <cstring>
#include <span>

#include "image/image_reader.h"

namespace korvala {
namespace {

constexpr size_t kAlphaByte = 3;
constexpr size_t kColourBytes = 3;

uint8_t* PixelAt(uint8_t* row, size_t x) {
    return row + x * sizeof(uint32_t);
}

void TakeColour(uint8_t* pixel, const uint8_t* from) {
    std::memcpy(pixel, from, kColourBytes);
}

// Asks of each of `count` items in turn whether it shows, and has each that does not take the colour of the nearest
// that does. False when none shows.
template <typename Shows, typename Take>
bool TakeNearestColours(size_t count, Shows shows, Take take) {
    constexpr size_t kNone = SIZE_MAX;
    size_t lastShown = kNone;
    for (size_t next = 0; next <= count; ++next) {
        if (next < count && !shows(next)) continue;
        if (lastShown == kNone && next == count) return false;
        for (size_t hidden = lastShown == kNone ? 0 : lastShown + 1; hidden < next; ++hidden) {
            const bool fromBefore = next == count || (lastShown != kNone && hidden - lastShown <= next - hidden);
            take(hidden, fromBefore ? lastShown : next);
        }
        lastShown = next;
    }
    return true;
}

// Filtering mixes colours without weighing them by their alpha, so what cannot be seen has to look like what is next
// to it: in black it would darken every edge. Rows in which nothing shows take the colours of the nearest row.
void ColourHidden(Image& image) {
    const size_t width = image.width;
    TakeNearestColours(
        image.height,
        [&](size_t y) {
            uint8_t* row = ImageRow(image, y);
            return TakeNearestColours(
                width, [&](size_t x) { return PixelAt(row, x)[kAlphaByte] != 0; },
                [&](size_t x, size_t from) { TakeColour(PixelAt(row, x), PixelAt(row, from)); });
        },
        [&](size_t y, size_t from) {
            for (size_t x = 0; x < width; ++x) {
                TakeColour(PixelAt(ImageRow(image, y), x), PixelAt(ImageRow(image, from), x));
            }
        });
}

}  // namespace

void StraightenAlpha(Image& image) {
    if (!image.premultiplied || image.components != sizeof(uint32_t) || !image.pixels) return;
    const std::span<uint8_t> pixels(ImageRow(image, 0), ImageRow(image, image.height));
    for (size_t at = 0; at < pixels.size(); at += sizeof(uint32_t)) {
        uint32_t word;
        std::memcpy(&word, &pixels[at], sizeof word);
        word = StraightWord(word);
        std::memcpy(&pixels[at], &word, sizeof word);
    }
    ColourHidden(image);
    image.premultiplied = false;
}

}  // namespace korvala
