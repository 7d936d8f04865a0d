#include "render/texture_scaling.h"

#include <algorithm>
#include <array>
#include <vector>

#include "image/image_reader.h"

namespace korvala {
namespace {

constexpr int kMostComponents = 4;

// Which samples of one axis a texel covers: from the first on, the share of the texel that each of them fills.
struct Span {
    int first = 0;
    std::vector<float> shares;
};

std::vector<Span> Spans(int samples, int texels) {
    std::vector<Span> spans(texels);
    const double step = static_cast<double>(samples) / texels;
    for (int texel = 0; texel < texels; ++texel) {
        const double start = texel * step, end = std::min((texel + 1) * step, static_cast<double>(samples));
        Span& span = spans[texel];
        span.first = std::min(static_cast<int>(start), samples - 1);
        for (int sample = span.first; sample < end; ++sample) {
            const double covered = std::min(end, sample + 1.0) - std::max(start, static_cast<double>(sample));
            span.shares.push_back(static_cast<float>(covered / (end - start)));
        }
    }
    return spans;
}

uint8_t Level(float sum) {
    return static_cast<uint8_t>(std::clamp(sum + 0.5f, 0.0f, 255.0f));
}

}  // namespace

void ScalePixels(const Image& image, int width, int height, uint8_t* out) {
    const std::vector<Span> columns = Spans(image.width, width), rows = Spans(image.height, height);
    const int components = std::min(image.components, kMostComponents);
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            std::array<float, kMostComponents> sums{};
            for (size_t j = 0; j < row.shares.size(); ++j) {
                const uint8_t* sample =
                    ImageRow(image, row.first + j) + static_cast<size_t>(column.first) * image.components;
                for (size_t i = 0; i < column.shares.size(); ++i, sample += image.components) {
                    const float share = row.shares[j] * column.shares[i];
                    for (int c = 0; c < components; ++c) sums[c] += share * sample[c];
                }
            }
            for (int c = 0; c < components; ++c) *out++ = Level(sums[c]);
        }
    }
}

// Each texel of the next level is written no later than the first of the texels that it is made of, so the level
// can take the place of the one that it comes from.
void HalvePixels(uint8_t* pixels, int width, int height, int components) {
    const int halfWidth = std::max(width / 2, 1), halfHeight = std::max(height / 2, 1);
    const int across = width / halfWidth, down = height / halfHeight;  // 1 or 2
    const size_t rowBytes = static_cast<size_t>(width) * components;
    uint8_t* out = pixels;
    for (int y = 0; y < halfHeight; ++y) {
        for (int x = 0; x < halfWidth; ++x) {
            const uint8_t* first = pixels + y * down * rowBytes + static_cast<size_t>(x * across) * components;
            for (int c = 0; c < components; ++c) {
                unsigned sum = 0;
                for (int j = 0; j < down; ++j) {
                    for (int i = 0; i < across; ++i) sum += first[j * rowBytes + i * components + c];
                }
                *out++ = static_cast<uint8_t>((sum + across * down / 2) / (across * down));
            }
        }
    }
}

}  // namespace korvala
