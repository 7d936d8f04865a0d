/*
 * Lets libtiff read a TIFF from memory and keeps the first error it reports. The handle libtiff
 * passes to the callbacks is a pointer to a MemoryTiffSource, whose position Read and Seek share.
 * Errors reach the innermost living TiffErrors through currentErrors.
 */
#include "image/tiff_file.h"

#include <algorithm>
#include <cstdio>

namespace korvala {
namespace {

TiffErrors* currentErrors = nullptr;

MemoryTiffSource& SourceOf(thandle_t handle) {
    return *static_cast<MemoryTiffSource*>(handle);
}

tmsize_t Read(thandle_t handle, void* destination, tmsize_t size) {
    MemoryTiffSource& source = SourceOf(handle);
    // A seek may have gone past the end, where subspan would be undefined; that reads as end of
    // file.
    if (size <= 0 || source.position >= source.bytes.size()) return 0;
    const auto rest = source.bytes.subspan(source.position);
    const size_t count = std::min<size_t>(size, rest.size());
    std::copy_n(rest.data(), count, static_cast<uint8_t*>(destination));
    source.position += count;
    return static_cast<tmsize_t>(count);
}

toff_t Size(thandle_t handle) {
    return SourceOf(handle).bytes.size();
}

// A step backward comes as a huge offset, and wraps round to the right place.
toff_t Seek(thandle_t handle, toff_t offset, int origin) {
    uint64_t& position = SourceOf(handle).position;
    // From position 100, SEEK_CUR with an offset of 2^64 - 20 gives 80.
    position = offset + (origin == SEEK_CUR ? position : origin == SEEK_END ? Size(handle) : 0);
    return position;
}

// The library only reads what is mapped.
int Map(thandle_t handle, void** base, toff_t* size) {
    *base = const_cast<uint8_t*>(SourceOf(handle).bytes.data());
    *size = Size(handle);
    return 1;
}

}  // namespace

// Collectors nest, so they must be destroyed in reverse order of their making.
TiffErrors::TiffErrors() : outer_(std::exchange(currentErrors, this)) {
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(TiffErrorHandler);
}

TiffErrors::~TiffErrors() {
    currentErrors = outer_;
}

void TiffErrors::TiffErrorHandler(const char* module, const char* format, va_list arguments) {
    // The handler stays installed after the last collector has gone, so there may be none to tell.
    if (!currentErrors || currentErrors->first_) return;
    currentErrors->first_ = PendingBox{.text = FormatList(format, arguments),
                                       .caption = Format("%s Error", module ? module : "TIFFLIB"),
                                       .icon = BoxIcon::Exclamation,
                                       .ownedByFocus = true};
}

TiffHandle TIFFOpenMemory(MemoryTiffSource& source) {
    // Closing and unmapping release nothing, since the bytes belong to the caller.
    const auto write = [](thandle_t, void*, tmsize_t) { return tmsize_t{0}; };
    const auto close = [](thandle_t) { return 0; };
    const auto unmap = [](thandle_t, void*, toff_t) {};
    return TiffHandle(TIFFClientOpen("", "rM", &source, Read, write, Seek, close, Size, Map, unmap));
}

}  // namespace korvala
