// The bounded cursor through which a record's payload is read. Ask `has` once for a record or a block and then read at
// full speed; a read beyond the end is a fault of ours, and stops the process rather than leave the buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "instance/record.h"
#include "instance/vectors.h"

namespace korvala {

class WordReader {
public:
    explicit WordReader(const RecordHeader& record) : WordReader(record.payload(), record.words()) {}

    int remaining() const { return static_cast<int>((end_ - next_) / kWordSize); }
    // False for a negative count, so that a count from the scene can be passed as it is.
    bool has(int64_t words) const { return words >= 0 && words <= remaining(); }
    template <typename Value>
    bool has() const {
        return has(sizeof(Value) / kWordSize);
    }

    // Any structure made of whole words.
    template <typename Value>
    Value read() {
        static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) % kWordSize == 0);
        Value value;
        std::memcpy(&value, take(sizeof value / kWordSize), sizeof value);
        return value;
    }
    uint32_t word() { return read<uint32_t>(); }
    int32_t integer() { return read<int32_t>(); }
    float real() { return read<float>(); }
    Vec3 vec3() { return read<Vec3>(); }

    // The next words in place, to be handed to OpenGL. They may not be aligned: never read through this pointer.
    const float* floats(int words) { return reinterpret_cast<const float*>(take(words)); }
    // The next words as a reader of their own.
    WordReader block(int words) { return {take(words), words}; }
    void skip(int words) { take(words); }
    // A reader of what comes after the next words. This one stays where it is.
    WordReader after(int words) const {
        WordReader rest = *this;
        rest.skip(words);
        return rest;
    }

private:
    static constexpr size_t kWordSize = 4;

    WordReader(const uint8_t* first, int words) : next_(first), end_(first + kWordSize * words) {}

    const uint8_t* take(int words) {
        if (static_cast<size_t>(words) > static_cast<size_t>(end_ - next_) / kWordSize) __builtin_trap();
        const uint8_t* first = next_;
        next_ += kWordSize * words;
        return first;
    }

    const uint8_t* next_;
    const uint8_t* end_;
};

// A payload as text: strings that each end at a NUL, or at the end of the payload at the latest.
inline std::string_view PayloadText(const RecordHeader& record) {
    return {reinterpret_cast<const char*>(record.payload()), record.length()};
}

}  // namespace korvala
