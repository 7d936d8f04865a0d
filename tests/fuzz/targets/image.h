// What the four image targets do with their reader.
#pragma once

#include <cstdlib>

#include "image/image_reader.h"
#include "targets/target.h"

namespace korvala::native {

inline void FuzzImage(ImageReader reader, Bytes input) {
    if (FindImageReader(input) != reader) return;
    MemoryBound::AllowPicture();
    const Image image = reader({.bytes = input, .cms = Choices(input).below(2) == 1}).image;
    if (!image.pixels) return;
    if (image.components != 1 && image.components != 3 && image.components != 4) std::abort();
    // The block must be as large as the image says.
    [[maybe_unused]] const volatile uint8_t last = ImageRow(image, image.height - 1)[RowBytes(image) - 1];
}

}  // namespace korvala::native
