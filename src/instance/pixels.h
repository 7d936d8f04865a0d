// Room for a picture whose size came from outside.
#pragma once

#include <cstdint>

#include "instance/memory.h"

namespace korvala {

// False, without a message, when the size is not positive, is beyond what OpenGL's ints can address, or cannot be had.
[[nodiscard]] inline bool ResizePixels(MemoryBlock& block, int64_t width, int64_t height, int bytesPerPixel) {
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0 || width > INT32_MAX / bytesPerPixel / height) return false;
    return ReallocMemory(block, static_cast<size_t>(width * height * bytesPerPixel));
}

}  // namespace korvala
