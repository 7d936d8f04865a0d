// Writes MPEG-1 video in the simplest form that players take: 25 frames a second, every frame coded on its own.
#pragma once

#include <cstdint>
#include <string>

namespace mpeg1 {

inline constexpr int kMaxWidth = 4095, kMaxHeight = 2800;

// B, G, R, A per pixel, the bottom row first.
struct Frame {
    const uint8_t* pixels;
    int width, height, stride;
};

// A video is its header, its frames and its end, one after the other.
std::string SequenceHeader(int width, int height);
std::string EncodeFrame(const Frame& frame, int number);
std::string SequenceEnd();

}  // namespace mpeg1
