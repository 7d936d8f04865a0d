// Image files for the readers' tests, and what an outside program makes of them.
#pragma once

#include <map>

#include "image/image_reader.h"
#include "support/files.h"

namespace korvala::test {

// The start of a command line that makes a colourful picture of 37 x 35: no whole number of bytes, tiles or blocks.
inline const std::string kPhoto = "convert rose: -resize '37x35!' -depth 8 -strip ";
// The same, with every degree of transparency.
inline const std::string kSeeThroughPhoto = kPhoto + "-alpha set -channel A -fx 'i/w' +channel ";

// What the process may take beside a picture's budget, in bytes: the readers' row buffers and the files themselves.
inline constexpr uint64_t kReaderSlack = uint64_t{24} << 20;

// Runs a command that writes the file "image", and returns that file.
Bytes Made(const std::string& command);

ImageResult Read(const Bytes& file, bool cms = false);

Bytes PixelsOf(const Image& image);

// The largest difference between the image and what ImageMagick decodes from the file, to which the options apply.
int DistanceFromOutside(const Image& image, const std::string& file, const std::string& options = "");

// An uncompressed TIFF file with exactly these tags, which need not agree with the data or with each other. Unless
// they say otherwise the data is one strip of 8-bit samples.
using TiffTags = std::map<uint16_t, std::vector<uint32_t>>;
Bytes HandMadeTiff(uint32_t width, uint32_t height, uint32_t photometric, uint32_t samples, const Bytes& data,
                   TiffTags tags = {});
inline constexpr uint32_t kHandMadeTiffData = 8;  // where the data lies in that file

// A TIFF of which only the first strip, or tile where the tags name a tile size, is in the file. Strips are 8 rows
// unless the tags say otherwise.
Bytes TiffWithFirstBlockOnly(uint32_t width, uint32_t height, uint32_t photometric, uint32_t samples, TiffTags tags);

// An SGI file of this header, which need not agree with the data, and the data at the end of it.
inline constexpr uint8_t kSgiVerbatim = 0, kSgiEncoded = 1;
Bytes HandMadeSgi(uint8_t storage, uint8_t valueSize, uint16_t dimension, uint16_t width, uint16_t height,
                  uint16_t channels, const Bytes& data);

}  // namespace korvala::test
