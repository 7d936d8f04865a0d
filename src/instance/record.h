// The framing of a scene: records of an 8-byte header and a payload of 32-bit words. A payload's length need not be a
// multiple of four, so nothing in a scene can be taken to be aligned.
#pragma once

#include <cstdint>

#include "instance/numbers.h"

namespace korvala {

enum class RecordType : uint8_t {
    Header,
    AsciiText,
    Cone,
    Cube,
    Cylinder,
    FaceSet,
    LineSet,
    PointSet,
    Sphere,
    Info,
    Material,
    ProjectionMatrix,
    Texture2,
    Texture2Matrix,
    Camera,
    Light,
    MaxLight,
    End,
    Billboard,
    Transform,
    Interpolator,
    TimeSensor,
    Steering,
    ElevationGrid,
    TensorField,
};

inline constexpr int kRecordTypeCount = static_cast<int>(RecordType::TensorField) + 1;

// In `control`: the payload's words have been turned from big-endian to host order, in place.
inline constexpr uint8_t kRecordConverted = 0x80;

struct RecordHeader {
    RecordType type;
    uint8_t subType;
    uint8_t flags;
    uint8_t control;
    uint8_t lengthBytes[4];  // always big-endian

    uint32_t length() const { return BigEndian32(lengthBytes); }
    int words() const { return static_cast<int>(length() / 4); }
    uint8_t* payload() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* payload() const { return reinterpret_cast<const uint8_t*>(this + 1); }
    // Header and payload. Cannot wrap for a record that lies in a buffer.
    uint32_t size() const { return uint32_t{sizeof *this} + length(); }
};

static_assert(sizeof(RecordHeader) == 8 && alignof(RecordHeader) == 1);

}  // namespace korvala
