// The interface of the outside MPEG encoder, "bbmpeg.dll". Its four entry points are bbMPEGInit (0 is success),
// bbMPEGMakeMPEG, bbMPEGShutdown and bbMPEGSetFocus.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvala {

// Called for each frame in turn. Delivers B, G, R, A per pixel, the bottom row first.
using MPEGFrameCallback = int (*)(int frame, int* stride, void** pixels);
inline constexpr int kMPEGFrameDelivered = 0, kMPEGNoFrame = 1;

// What bbMPEGMakeMPEG is given. It returns when the whole video is written.
struct MPEGEncoderRecord {
    uint8_t video;
    int32_t width, height;
    int32_t firstFrame, lastFrame;
    int32_t videoReserved[2];
    uint8_t audio;
    int32_t audioReserved[3];
    const char* fileName;
    MPEGFrameCallback getFrame;
    void* reserved;
};

static_assert(offsetof(MPEGEncoderRecord, lastFrame) == 16 && offsetof(MPEGEncoderRecord, audio) == 28);
static_assert(sizeof(void*) == 4 ? offsetof(MPEGEncoderRecord, fileName) == 44 && sizeof(MPEGEncoderRecord) == 56
                                 : offsetof(MPEGEncoderRecord, fileName) == 48 && sizeof(MPEGEncoderRecord) == 72);

}  // namespace korvala
