// A stand-in for the MPEG encoder library that the plug-in looks for beside the browser.

#include <fstream>

#include "command/mpeg_encoder_interface.h"
#include "mpeg1_writer.h"

#define EXPORT extern "C" __declspec(dllexport)

EXPORT int bbMPEGInit() {
    return 0;
}

// A frame that is not delivered ends the video, which is then complete as far as it goes.
EXPORT int bbMPEGMakeMPEG(const korvala::MPEGEncoderRecord* record) {
    if (!record->video || record->width > mpeg1::kMaxWidth || record->height > mpeg1::kMaxHeight) return 1;
    std::ofstream file(record->fileName, std::ios::binary);
    file << mpeg1::SequenceHeader(record->width, record->height);
    for (int number = record->firstFrame; file && number <= record->lastFrame; ++number) {
        int stride = 0;
        void* pixels = nullptr;
        if (record->getFrame(number, &stride, &pixels) != korvala::kMPEGFrameDelivered) break;
        file << mpeg1::EncodeFrame({static_cast<uint8_t*>(pixels), record->width, record->height, stride}, number);
    }
    file << mpeg1::SequenceEnd() << std::flush;
    return file ? 0 : 1;
}

// It holds nothing between videos, and has no window.
EXPORT void bbMPEGShutdown() {}
EXPORT void bbMPEGSetFocus() {}
