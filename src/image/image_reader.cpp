/*
 * Picks a decoder by a file's first bytes and runs it under a memory budget that belongs to the
 * current thread. ReadImage reserves the budget and publishes it through a thread-local pointer,
 * which the allocation checks called by the readers consult. Afterwards the reservation shrinks to
 * the size of the pixels and moves into the image. Messages gather in the result, and the caller
 * shows them later.
 */
#include "image/image_reader.h"

#include "instance/instance.h"
#include "instance/pixels.h"
#include "platform/browser.h"

namespace korvala {
namespace {

struct Signature {
    std::string_view firstBytes;
    ImageReader reader;
};

// No entry is a prefix of another, so their order does not matter.
constexpr Signature kSignatures[] = {
    {"\xFF\xD8", ReadJPEGImage}, {"\x89PNG", ReadPNGImage},  {"II", ReadTIFFImage},
    {"MM", ReadTIFFImage},       {"\x01\xDA", ReadSGIImage},
};

constexpr uint64_t kMegabyte = 1 << 20;

// The picture that this thread decodes, while it does.
struct Decoding {
    uint64_t budget = kImageBudget;
    bool beyondTotal = false;  // its pixels fit its own budget, but not what the total left of it
};

// Points at a local of ReadImage, so it has to be null again before that function returns.
thread_local Decoding* decoding = nullptr;

}  // namespace

ImageReader FindImageReader(std::span<const uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const Signature& signature : kSignatures) {
        if (text.starts_with(signature.firstBytes)) return signature.reader;
    }
    return nullptr;
}

ImageResult ReadImage(const ImageFile& file) {
    const ImageReader reader = FindImageReader(file.bytes);
    if (!reader) return {};
    // A decoder's buffers are not counted one by one: while it decodes, the picture holds all that it may cost, as far
    // as the total has room for it.
    PictureCharge charge;
    Decoding picture{.budget = charge.reserveUpTo(kImageBudget)};
    decoding = &picture;
    ImageResult result = reader(file);
    decoding = nullptr;
    if (result.image.pixels) {
        charge.shrinkTo(ImageBytes(result.image));
        result.image.charge = std::move(charge);
    }
    // Said here and not at the refusal, so that several refused allocations still give one
    // message.
    if (picture.beyondTotal) {
        ImageStatus(result, "Picture left out: all pictures together may take %u MB",
                    static_cast<unsigned>(kPictureTotal / kMegabyte));
    }
    return result;
}

uint64_t PictureBudget() {
    return decoding ? decoding->budget : kImageBudget;
}

void ShowImageMessages(PluginInstance* inst, const ImageMessages& messages) {
    for (const std::string& status : messages.statuses) NPN_Status(inst->npp, status);
    for (const PendingBox& box : messages.boxes) {
        // Asked before each box, since the one before it dispatched messages that may have
        // destroyed the instance.
        if (!IsDestroyed(inst)) ShowBox(box);
    }
}

void ShowBox(const PendingBox& box) {
    ErrorBox(box.text,
             {.icon = box.icon, .caption = box.caption.c_str(), .owner = box.ownedByFocus ? FocusWindow() : nullptr});
}

bool FitsPictureBudget(uint64_t bytes) {
    if (bytes <= PictureBudget()) return true;
    // Not null here: without a decoding the budget is kImageBudget, and the first test has already
    // returned.
    if (bytes <= kImageBudget) decoding->beyondTotal = true;
    return false;
}

bool AllocImage(Image& image, uint32_t width, uint32_t height, int components) {
    // Widened before multiplying: in 32 bits, 65536 x 65536 would wrap to 0.
    const uint64_t bytes = uint64_t{width} * height * components;
    if (bytes == 0 || !FitsPictureBudget(bytes)) return false;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.components = components;
    return ResizePixels(image.pixels, image.width, image.height, components);
}

void ImageStatus(ImageResult& result, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    result.messages.statuses.push_back(FormatList(format, arguments));
    va_end(arguments);
}

}  // namespace korvala
