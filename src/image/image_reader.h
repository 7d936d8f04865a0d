// Decodes an image file that lies in memory: JPEG, PNG, TIFF or SGI, told apart by their first bytes.
//
// A message box dispatches messages, and one of them could free the very bytes that are being decoded. So readers tell
// nobody anything: they leave their messages in the result, and the caller shows them when it has put the pixels away.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "instance/scene_tables.h"
#include "instance/text.h"
#include "platform/message_box.h"

namespace korvala {

struct PendingBox {
    std::string text;
    std::string caption = BoxStyle{}.caption;
    BoxIcon icon = BoxIcon::None;
    bool ownedByFocus = false;
};

struct ImageMessages {
    std::vector<std::string> statuses;  // for the browser's status line
    std::vector<PendingBox> boxes;
};

struct ImageResult {
    Image image;  // without pixels when the file could not be read
    ImageMessages messages;
};

struct ImageFile {
    std::span<const uint8_t> bytes;
    bool cms = false;  // colour management is wanted; only TIFF files get it
};

using ImageReader = ImageResult (*)(const ImageFile& file);

// Null when the bytes begin like no image.
ImageReader FindImageReader(std::span<const uint8_t> bytes);

// Decodes a picture that the process is to keep, within its budget and within what the total of all pictures leaves.
// The pixels hold their charge on the total. Bytes that are no image give an image without pixels, and no message.
ImageResult ReadImage(const ImageFile& file);

ImageResult ReadJPEGImage(const ImageFile& file);
ImageResult ReadPNGImage(const ImageFile& file);
ImageResult ReadTIFFImage(const ImageFile& file);
ImageResult ReadSGIImage(const ImageFile& file);

// The caller holds the instance, which may have been destroyed when these return.
void ShowImageMessages(PluginInstance* inst, const ImageMessages& messages);
void ShowBox(const PendingBox& box);

// What the readers share.

// What one picture may cost at most, in bytes, whatever the size of its file: its pixels, the decoder's own buffers,
// and on the way to OpenGL a texture's copies. A header costs a few bytes whatever size it claims, and the system may
// promise more memory than it has.
inline constexpr uint64_t kImageBudget = uint64_t{256} << 20;

// What the picture that this thread decodes may cost: the budget, or less where the total of all pictures leaves less.
uint64_t PictureBudget();

// Whether a picture's pixels of this many bytes fit what it may cost. Those that fit its own budget but not what the
// total leaves are told once, with the total, when the picture has been read.
[[nodiscard]] bool FitsPictureBudget(uint64_t bytes);

// Gives the image its size and pixels that are not cleared. False for an empty image and for one whose pixels alone
// exceed what the picture may cost.
[[nodiscard]] bool AllocImage(Image& image, uint32_t width, uint32_t height, int components);

inline size_t RowBytes(const Image& image) {
    return static_cast<size_t>(image.width) * image.components;
}

inline uint64_t ImageBytes(const Image& image) {
    return uint64_t{RowBytes(image)} * image.height;
}

// Row 0 is the bottom one.
inline uint8_t* ImageRow(const Image& image, size_t row) {
    return image.pixels.get() + row * RowBytes(image);
}

KORVALA_PRINTF(2) void ImageStatus(ImageResult& result, const char* format, ...);

}  // namespace korvala
