// What a walk of the scene enters into the instance: cameras, anchors, textures and time sensors. Pointers and text
// views here lead into received bytes. They are dropped by ForgetBuffer and followed only under the instance lock.
#pragma once

#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "instance/memory.h"
#include "instance/picture_total.h"
#include "instance/record.h"
#include "instance/stream_buffer.h"
#include "instance/vectors.h"

namespace korvala {

inline constexpr int kMaxCameras = 5001;  // entry 0 is the default camera
inline constexpr int kMaxAnchors = 5000;
inline constexpr int kMaxTextures = 100;
inline constexpr int kMaxTimeSensors = 256;

// The payload of a Camera record. The defaults are those of the default camera.
struct CameraValues {
    Vec3 position{0, 0, 10};
    AxisAngle orientation;
    float focalDistance = 10;
    float heightAngle = std::numbers::pi_v<float> / 4;  // radians; the view's height for an orthographic camera
};

static_assert(sizeof(CameraValues) == 9 * 4);

// The values stay in the record, where animation and the user may change them.
struct CameraEntry {
    std::string_view name;
    bool perspective = true;
    void* values = nullptr;  // CameraValues, not aligned

    bool empty() const { return values == nullptr; }
    CameraValues read() const {
        CameraValues copy;
        std::memcpy(&copy, values, sizeof copy);
        return copy;
    }
    void write(const CameraValues& changed) const { std::memcpy(values, &changed, sizeof changed); }
};

struct AnchorEntry {
    std::string_view url;
    std::string_view target;  // empty: the instance's
};

// A decoded picture: one byte per component, no gap between rows, the bottom row first.
struct Image {
    MemoryBlock pixels;  // null while there is none
    int width = 0, height = 0;
    int components = 0;          // 1 grey, 3 RGB, 4 RGBA
    bool premultiplied = false;  // the colours have been multiplied by alpha already
    std::string info;            // the reader's one-line description
    std::string cmsInfo;         // what colour management did
    PictureCharge charge;        // for the pixels, once they are decoded
};

// The first entries of the texture list are the lookup textures of illuminated lines, made here and never fetched.
enum { kDiffuseLookupTexture, kSpecularLookupTexture, kLookupTextureCount };

struct TextureRecord {
    std::string name;       // the URL that the scene gave
    StreamBuffer fileData;  // the image file, until it is decoded
    uint32_t length = 0;    // the size of that file
    Image image;
    bool awaited = false;  // the browser has been asked for the file, and has neither brought it nor given up
    bool loaded = false;   // the GL object holds the image
    unsigned glName = 0;   // a texture object, or a display list where there are none; both windows share it
    PictureCharge copies;  // for what OpenGL keeps of the image
};

struct TimeSensorEntry {
    bool registered = false;
    // Both null from the moment their buffer moves until the next walk meets the sensor again.
    RecordHeader* record = nullptr;
    RecordHeader* headerRecord = nullptr;  // the base of the scene's byte offsets
    float fraction = 0;                    // of the current cycle
    float cycleInterval = 0;               // seconds
    double startSeconds = 0;               // of the current cycle, on the performance counter
    bool loop = false;
    bool running = false;
};

// Which way the faces of a large FaceSet can turn: the normal of every face lies within the spread of the axis, and
// every corner within the radius of the centre.
struct FacingBound {
    Vec3 axis;  // of unit length
    float cosSpread = 0, sinSpread = 1;
    Vec3 centre;
    float radius = 0;
};

// A record is measured the second time that it is drawn, so that one drawn only once, as a streamed frame is, costs
// nothing. Some records have no bound: their faces turn every way.
struct FacingEntry {
    bool measured = false;
    std::optional<FacingBound> bound;
};

using FacingTable = std::unordered_map<const RecordHeader*, FacingEntry>;

}  // namespace korvala
