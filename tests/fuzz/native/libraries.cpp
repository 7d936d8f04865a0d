// The two Windows libraries that are called from portable code.

#include "command/mpeg_encoder.h"
#include "image/colour_management.h"

namespace korvala {

// Passes the colours through, so that every row still takes the way of a managed image.
ColourTransform OpenColourTransform(RasterKind, std::span<const uint8_t>, ImageResult&) {
    return [](const uint32_t* row, std::span<uint32_t> colours) {
        std::copy_n(row, colours.size(), colours.begin());
        return true;
    };
}

// Never reached: the settings say that there is no encoder.
void MakeMPEG(const std::string&, int, int, int, MPEGFrameCallback) {}

}  // namespace korvala
