// Colour management through Windows ICM: from an image's ICC profile, or a default one, to the monitor's.
#pragma once

#include <functional>
#include <span>

#include "image/image_reader.h"
#include "image/raster.h"

namespace korvala {

// Converts one raster row into as many RGBA words, which keep the row's alpha or else are opaque. False, after a line
// on the standard error stream, when the system could not.
using ColourTransform = std::function<bool(const uint32_t* row, std::span<uint32_t> colours)>;

// Sets the image's cmsInfo. Empty when a profile is missing, for which the result gets a box, or of no use, which is
// said on the standard error stream.
ColourTransform OpenColourTransform(RasterKind kind, std::span<const uint8_t> embeddedProfile, ImageResult& result);

}  // namespace korvala
