#include "mpeg1_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <string_view>

namespace mpeg1 {
namespace {

enum StartCode { kPicture = 0x00, kFirstSlice = 0x01, kSequenceHeader = 0xB3, kSequenceEnd = 0xB7, kGroup = 0xB8 };

constexpr int kBlockSize = 8, kMacroblockSize = 16;
// One step for all frequencies, fine enough for lines and text.
constexpr int kQuantiserScale = 3, kMatrixWeight = 16, kDcStep = 8;
constexpr double kAcStep = kQuantiserScale * kMatrixWeight / 8.0;

// The codes for the number of bits in a difference of mean values.
using DcSizeCodes = std::array<std::string_view, 9>;
constexpr DcSizeCodes kLumaDcSizes{"100", "00", "01", "101", "110", "1110", "11110", "111110", "1111110"};
constexpr DcSizeCodes kChromaDcSizes{"00", "01", "10", "110", "1110", "11110", "111110", "1111110", "11111110"};

// A component as a weighted sum of blue, green and red, in the range that video uses.
struct Component {
    std::array<double, 3> weights;
    double offset;
    int pixelsPerSample;  // along each axis
    const DcSizeCodes& dcSizes;
};

constexpr Component kComponents[] = {
    {{0.097906, 0.504129, 0.256788}, 16, 1, kLumaDcSizes},
    {{0.439216, -0.290993, -0.148223}, 128, 2, kChromaDcSizes},
    {{-0.071427, -0.367788, 0.439216}, 128, 2, kChromaDcSizes},
};

class BitWriter {
public:
    // The lowest bits of the value.
    void put(int value, int bits) {
        while (bits-- > 0) {
            if (free_ == 0) {
                bytes_ += '\0';
                free_ = 8;
            }
            bytes_.back() |= static_cast<char>((value >> bits & 1) << --free_);
        }
    }
    void put(std::string_view code) {
        for (const char bit : code) put(bit - '0', 1);
    }
    void start(int code) {
        free_ = 0;
        put(1, 24);
        put(code, 8);
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    int free_ = 0;  // bits in the last byte
};

using Block = std::array<std::array<double, kBlockSize>, kBlockSize>;

// Beyond the picture's edges, its last pixels are repeated.
Block Sample(const Frame& frame, const Component& component, int left, int top) {
    const int step = component.pixelsPerSample;
    Block block{};
    for (int y = 0; y < kBlockSize * step; ++y) {
        const uint8_t* row =
            frame.pixels + static_cast<ptrdiff_t>(std::max(frame.height - 1 - top - y, 0)) * frame.stride;
        for (int x = 0; x < kBlockSize * step; ++x) {
            const uint8_t* pixel = row + 4 * std::min(left + x, frame.width - 1);
            const auto [blue, green, red] = component.weights;
            block[y / step][x / step] +=
                (component.offset + blue * pixel[0] + green * pixel[1] + red * pixel[2]) / (step * step);
        }
    }
    return block;
}

// The cosine transform of each row, transposed. Doing it twice transforms the block.
Block TransformRows(const Block& block) {
    static const Block kBasis = [] {
        Block basis;
        for (int u = 0; u < kBlockSize; ++u) {
            const double weight = u == 0 ? std::sqrt(0.125) : 0.5;
            for (int x = 0; x < kBlockSize; ++x)
                basis[u][x] = weight * std::cos((2 * x + 1) * u * std::numbers::pi / 16);
        }
        return basis;
    }();
    Block result{};
    for (int y = 0; y < kBlockSize; ++y) {
        for (int u = 0; u < kBlockSize; ++u) {
            for (int x = 0; x < kBlockSize; ++x) result[u][y] += block[y][x] * kBasis[u][x];
        }
    }
    return result;
}

void PutMean(BitWriter& out, const Component& component, int difference) {
    const int size = std::bit_width(static_cast<unsigned>(std::abs(difference)));
    out.put(component.dcSizes[size]);
    out.put(difference < 0 ? difference - 1 : difference, size);
}

// Always in the escape form, which is longer than the format's table of codes and spares us that table.
void PutCoefficient(BitWriter& out, int zerosBefore, int level) {
    out.put("000001");
    out.put(zerosBefore, 6);
    if (std::abs(level) >= 128) out.put(level < 0 ? 0x80 : 0, 8);
    out.put(level, 8);
}

void PutBlock(BitWriter& out, const Component& component, const Block& samples, int& previousMean) {
    const Block spectrum = TransformRows(TransformRows(samples));
    const auto mean = static_cast<int>(std::lround(spectrum[0][0] / kDcStep));
    PutMean(out, component, mean - previousMean);
    previousMean = mean;

    // Zigzag along the diagonals, from low frequencies to high.
    int zeros = 0;
    for (int diagonal = 1; diagonal < 2 * kBlockSize - 1; ++diagonal) {
        for (int step = 0; step <= diagonal; ++step) {
            const int row = diagonal % 2 == 1 ? step : diagonal - step;
            if (row >= kBlockSize || diagonal - row >= kBlockSize) continue;
            const int level =
                std::clamp(static_cast<int>(std::lround(spectrum[row][diagonal - row] / kAcStep)), -255, 255);
            if (level != 0) PutCoefficient(out, zeros, level);
            zeros = level != 0 ? 0 : zeros + 1;
        }
    }
    out.put("10");  // end of block
}

void PutSlice(BitWriter& out, const Frame& frame, int top) {
    out.start(kFirstSlice + top / kMacroblockSize);
    out.put(kQuantiserScale, 5);
    out.put("0");  // no extra information
    std::array previousMeans{128, 128, 128};
    for (int left = 0; left < frame.width; left += kMacroblockSize) {
        out.put("11");  // the next macroblock, coded on its own
        for (size_t index = 0; index < std::size(kComponents); ++index) {
            const Component& component = kComponents[index];
            const int size = kBlockSize * component.pixelsPerSample;
            for (int y = 0; y < kMacroblockSize; y += size) {
                for (int x = 0; x < kMacroblockSize; x += size) {
                    PutBlock(out, component, Sample(frame, component, left + x, top + y), previousMeans[index]);
                }
            }
        }
    }
}

}  // namespace

std::string SequenceHeader(int width, int height) {
    BitWriter out;
    out.start(kSequenceHeader);
    out.put(width, 12);
    out.put(height, 12);
    out.put("0001");  // square pixels
    out.put("0011");  // 25 frames a second
    out.put(-1, 18);  // a variable bit rate
    out.put("1");     // marker
    out.put(-1, 10);  // the largest decoder buffer
    out.put("01");    // no constrained parameters; the quantiser matrix follows
    for (int i = 0; i < kBlockSize * kBlockSize; ++i) out.put(i == 0 ? kDcStep : kMatrixWeight, 8);
    out.put("0");  // no matrix for predicted frames

    out.start(kGroup);
    out.put(1 << 12, 25);  // the time 0, with its marker
    out.put("10");         // closed, and not broken
    return out.bytes();
}

std::string EncodeFrame(const Frame& frame, int number) {
    BitWriter out;
    out.start(kPicture);
    out.put(number, 10);
    out.put("001");   // coded on its own
    out.put(-1, 16);  // no buffer delay is given
    out.put("0");     // no extra information
    for (int top = 0; top < frame.height; top += kMacroblockSize) PutSlice(out, frame, top);
    return out.bytes();
}

std::string SequenceEnd() {
    BitWriter out;
    out.start(kSequenceEnd);
    return out.bytes();
}

}  // namespace mpeg1
