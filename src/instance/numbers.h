// Conversions that are defined for every input, for numbers that come from outside.
#pragma once

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace korvala {

// Toward zero. Values beyond an int become its limits, and NaN becomes 0.
inline int Truncate(double value) {
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

// Values beyond a float become its limits, and those too near 0 for one become 0 (not -0).
inline float ToFloat(double value) {
    const float nearest = static_cast<float>(std::clamp<double>(value, -FLT_MAX, FLT_MAX));
    return nearest == 0 ? 0 : nearest;
}

inline uint16_t BigEndian16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

inline uint32_t BigEndian32(const uint8_t* bytes) {
    return uint32_t{BigEndian16(bytes)} << 16 | BigEndian16(bytes + 2);
}

}  // namespace korvala
