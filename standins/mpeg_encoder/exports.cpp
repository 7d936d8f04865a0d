// A stand-in for the MPEG encoder library that the plug-in looks for beside the browser.
//
// It reads the record that it is handed at the byte offsets of the library's interface, not through the plug-in's own
// declaration, so that a record laid out wrongly shows as a wrong or missing video.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "mpeg1_writer.h"

#define EXPORT extern "C" __declspec(dllexport)

namespace {

// Little-endian; the two pointers are machine words, naturally aligned.
constexpr size_t kVideoOffset = 0, kWidthOffset = 4, kHeightOffset = 8, kFirstFrameOffset = 12, kLastFrameOffset = 16;
constexpr size_t kFileNameOffset = sizeof(void*) == 4 ? 44 : 48;
constexpr size_t kGetFrameOffset = kFileNameOffset + sizeof(void*);

using GetFrame = int (*)(int frame, int* stride, void** pixels);
constexpr int kFrameDelivered = 0;

template <typename Value>
Value Field(const uint8_t* record, size_t offset) {
    Value value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

}  // namespace

EXPORT int bbMPEGInit() {
    return 0;
}

// A frame that is not delivered ends the video, which is then complete as far as it goes.
EXPORT int bbMPEGMakeMPEG(const void* address) {
    const auto* record = static_cast<const uint8_t*>(address);
    const int width = Field<int32_t>(record, kWidthOffset), height = Field<int32_t>(record, kHeightOffset);
    if (!Field<uint8_t>(record, kVideoOffset) || width > mpeg1::kMaxWidth || height > mpeg1::kMaxHeight) return 1;
    const auto getFrame = Field<GetFrame>(record, kGetFrameOffset);
    std::ofstream file(Field<const char*>(record, kFileNameOffset), std::ios::binary);
    file << mpeg1::SequenceHeader(width, height);
    const int last = Field<int32_t>(record, kLastFrameOffset);
    for (int number = Field<int32_t>(record, kFirstFrameOffset); file && number <= last; ++number) {
        int stride = 0;
        void* pixels = nullptr;
        if (getFrame(number, &stride, &pixels) != kFrameDelivered) break;
        file << mpeg1::EncodeFrame({static_cast<uint8_t*>(pixels), width, height, stride}, number);
    }
    file << mpeg1::SequenceEnd() << std::flush;
    return file ? 0 : 1;
}

// It holds nothing between videos, and has no window.
EXPORT void bbMPEGShutdown() {}
EXPORT void bbMPEGSetFocus() {}
