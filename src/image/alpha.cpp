#include "image/alpha.h"

#include <cstring>

#include "image/image_reader.h"

namespace korvala {

void StraightenAlpha(Image& image) {
    if (!image.premultiplied || image.components != sizeof(uint32_t) || !image.pixels) return;
    uint8_t* const pixels = ImageRow(image, 0);
    const size_t count = static_cast<size_t>(image.width) * image.height;
    for (size_t i = 0; i < count; ++i) {
        uint32_t word;
        std::memcpy(&word, pixels + i * sizeof word, sizeof word);
        word = StraightWord(word);
        std::memcpy(pixels + i * sizeof word, &word, sizeof word);
    }
    image.premultiplied = false;
}

}  // namespace korvala
