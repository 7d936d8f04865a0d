// A record's payload in the making: a sequence of 32-bit words, put together from numbers, vectors, colours and text.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "instance/vectors.h"

namespace korvala {

// One word, with red in the lowest byte.
struct PackedColor {
    uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

struct TexCoord {
    float s = 0, t = 0;
};

// Items keep their type: 1 is an integer word and 1.0 a float.
//
//     Words triangle(Vec3{0, 0, 1}, a, b, c);
//     triangle.add(PackedColor{255, 0, 0}, d);
class Words {
public:
    template <typename... Items>
    explicit Words(const Items&... items) {
        add(items...);
    }

    template <typename... Items>
    Words& add(const Items&... items) {
        (put(items), ...);
        return *this;
    }

    int size() const { return static_cast<int>(words_.size()); }
    auto begin() const { return words_.begin(); }
    auto end() const { return words_.end(); }

private:
    void put(uint32_t word) { words_.push_back(word); }
    void put(int integer) { put(static_cast<uint32_t>(integer)); }
    void put(double real) { put(std::bit_cast<uint32_t>(static_cast<float>(real))); }
    void put(Vec3 v) { add(v.x, v.y, v.z); }
    void put(AxisAngle rotation) { add(rotation.axis, rotation.angle); }
    void put(TexCoord coordinate) { add(coordinate.s, coordinate.t); }
    void put(PackedColor c) { put(c.red | c.green << 8 | c.blue << 16 | uint32_t{c.alpha} << 24); }
    void put(const Words& other) { words_.insert(words_.end(), other.begin(), other.end()); }

    template <size_t Count>
    void put(const std::array<float, Count>& values) {
        for (const float value : values) put(value);
    }

    // Readers take text from the converted words, so the first of four characters is the lowest byte. At least one NUL
    // follows.
    void put(std::string_view text) {
        const size_t first = words_.size();
        words_.resize(first + text.size() / 4 + 1);
        for (size_t i = 0; i < text.size(); ++i) {
            words_[first + i / 4] |= uint32_t{static_cast<uint8_t>(text[i])} << i % 4 * 8;
        }
    }

    std::vector<uint32_t> words_;
};

}  // namespace korvala
