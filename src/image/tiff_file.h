// What reading and writing TIFF files share: the handle that closes itself, and the way libtiff's errors reach the
// user.
#pragma once

#include <tiffio.h>

#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "image/image_reader.h"

namespace korvala {

struct CloseTiff {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

using TiffHandle = std::unique_ptr<TIFF, CloseTiff>;

// While one of these lives, libtiff's warnings are dropped and its first error is kept, for ShowBox when the work is
// over. The errors that follow are mostly the first one's consequences. For the window thread only.
class [[nodiscard]] TiffErrors {
public:
    TiffErrors();
    ~TiffErrors();
    TiffErrors(const TiffErrors&) = delete;
    TiffErrors& operator=(const TiffErrors&) = delete;

    // The first error since the last call.
    std::optional<PendingBox> take() { return std::exchange(first_, std::nullopt); }

private:
    static void TiffErrorHandler(const char* module, const char* format, va_list arguments);

    std::optional<PendingBox> first_;
    TiffErrors* outer_;
};

struct MemoryTiffSource {
    std::span<const uint8_t> bytes;
    uint64_t position = 0;
};

// Opens a file for reading where it lies. The source and its bytes must outlast the handle.
TiffHandle TIFFOpenMemory(MemoryTiffSource& source);

}  // namespace korvala
