/*
 * Averages several drawings of one scene. BeginAccumulation fixes the number of passes and where
 * the sum is held; then accumPass must run from 0 to accumPasses - 1, with PassJitter giving the
 * shift before each drawing and AccumulatePass called after it with the same Accumulator. The
 * first pass starts the sum and the last one writes the average. The picture size must stay the
 * same throughout, since the memory blocks are sized at the beginning.
 */
#include "render/accumulation.h"

#include <span>

#include "instance/pixels.h"
#include "render/pixel_transfer.h"

namespace korvala {
namespace {

// Sample positions within the pixel.
constexpr Jitter kSamples2[] = {{0.25f, 0.75f}, {0.75f, 0.25f}};
constexpr Jitter kSamples4[] = {{0.375f, 0.25f}, {0.125f, 0.75f}, {0.875f, 0.25f}, {0.625f, 0.75f}};
constexpr Jitter kSamples8[] = {{0.5625f, 0.4375f}, {0.0625f, 0.9375f}, {0.3125f, 0.6875f}, {0.6875f, 0.8125f},
                                {0.8124f, 0.1875f}, {0.9376f, 0.5625f}, {0.4375f, 0.0625f}, {0.1875f, 0.3125f}};
constexpr Jitter kSamples16[] = {{0.375f, 0.4375f}, {0.625f, 0.0625f}, {0.875f, 0.1875f}, {0.125f, 0.0625f},
                                 {0.375f, 0.6875f}, {0.875f, 0.4375f}, {0.625f, 0.5625f}, {0.375f, 0.9375f},
                                 {0.625f, 0.3125f}, {0.125f, 0.5625f}, {0.125f, 0.8125f}, {0.375f, 0.1875f},
                                 {0.875f, 0.9375f}, {0.875f, 0.6875f}, {0.125f, 0.3125f}, {0.625f, 0.8125f}};
constexpr std::span<const Jitter> kSamplePatterns[] = {kSamples2, kSamples4, kSamples8, kSamples16};

constexpr int kChannels = 4;
using Sum = uint16_t;
// With the rounding start of 32, the largest sum is 64 * 255 + 32 = 16352, which fits as well.
static_assert(kMaxAccumulationPasses * UINT8_MAX <= UINT16_MAX);

bool IsLastPass(const WndProp* wp) {
    return wp->accumPass == wp->accumPasses - 1;
}

void AccumulateInMemory(const WndProp* wp, Accumulator& accumulator) {
    const size_t count = static_cast<size_t>(wp->width) * wp->height * kChannels;
    uint8_t* const picture = accumulator.picture.get();
    Sum* const sums = reinterpret_cast<Sum*>(accumulator.sums.get());
    if (wp->accumPass == 0) std::fill_n(sums, count, wp->accumPasses / 2);  // so that the division rounds

    ReadPicture(wp, GL_RGBA, picture);
    for (size_t i = 0; i < count; ++i) sums[i] += picture[i];
    if (!IsLastPass(wp)) return;

    // For 4 passes of 10, 11, 11 and 11 the sum starts at 2 and ends at 45, which gives 11;
    // without the 2 it would be 43 / 4 = 10.
    for (size_t i = 0; i < count; ++i) picture[i] = static_cast<uint8_t>(sums[i] / wp->accumPasses);
    WritePicture(wp, picture);
}

}  // namespace

Jitter PassJitter(const WndProp* wp) {
    for (const std::span<const Jitter> pattern : kSamplePatterns) {
        if (std::ssize(pattern) == wp->accumPasses) {
            // Moves the origin to the pixel's centre: the two-pass shifts are (-0.25, 0.25) and
            // (0.25, -0.25).
            return {pattern[wp->accumPass].x - 0.5f, pattern[wp->accumPass].y - 0.5f};
        }
    }
    return {};
}

Accumulator BeginAccumulation(WndProp* wp, int wantedPasses) {
    wp->accumPass = 0;
    wp->accumPasses = std::clamp(wantedPasses, 1, kMaxAccumulationPasses);
    // Asks the current OpenGL context, so the one to be drawn in must be current here.
    if (wp->accumPasses == 1 || GLInteger(GL_ACCUM_RED_BITS) > 0) return {};

    Accumulator accumulator;
    if (!ResizePixels(accumulator.picture, wp->width, wp->height, kChannels) ||
        !ResizePixels(accumulator.sums, wp->width, wp->height, kChannels * sizeof(Sum))) {
        // One block may have been allocated by now. That does not matter, because AccumulatePass
        // tests for a single pass before it looks at the sums.
        wp->accumPasses = 1;
    }
    return accumulator;
}

void AccumulatePass(const WndProp* wp, Accumulator& accumulator) {
    if (wp->accumPasses == 1) return;
    if (accumulator.sums) return AccumulateInMemory(wp, accumulator);
    // GL_LOAD replaces what the buffer held, so it needs no clearing. Each pass is weighted on the
    // way in, a quarter each for 4 passes, so GL_RETURN needs no further scaling.
    glAccum(wp->accumPass == 0 ? GL_LOAD : GL_ACCUM, 1 / static_cast<float>(wp->accumPasses));
    if (IsLastPass(wp)) glAccum(GL_RETURN, 1);
}

}  // namespace korvala
