// Pictures resized for OpenGL, which takes textures whose sides are powers of two: to a new size, and to each smaller
// level of a mipmap. Each texel is the mean of the part of the picture that it covers, and no copy is made beside the
// one that is written.
#pragma once

#include <cstdint>

#include "instance/scene_tables.h"

namespace korvala {

// Writes the picture at width x height, components bytes a texel as the image has them, into `out`.
void ScalePixels(const Image& image, int width, int height, uint8_t* out);

// The next level of a mipmap: half of each side, but never below 1. `pixels` holds width x height texels of that many
// components, and receives the next level at its start.
void HalvePixels(uint8_t* pixels, int width, int height, int components);

}  // namespace korvala
