// Collaboration messages as bytes. Everything is big-endian:
//
//    0  u8   version, 1              8  u16  origin port
//    1  u8   code                   10  u16  payload length
//    2  u8   hops left              12  u32  sequence number
//    3  u8   0                      16       payload
//    4  u32  origin address
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/socket.h"

namespace korvala {

inline constexpr size_t kRemoteHeaderSize = 16;
inline constexpr size_t kMaxRemotePayload = 1008;
inline constexpr size_t kMaxRemoteText = kMaxRemotePayload - 1;
inline constexpr uint8_t kInitialHops = 5;

// A peer may send any other value too, which is relayed and not applied.
enum class MessageCode : uint8_t {
    ObjectRotation = 1,
    CameraRotation,
    FocalRotation,
    Translation,
    Scale,
    Home,
    NextCamera,
    NextSubCamera,
    PreviousCamera,
    Camera,
    Lighting,
    HeadLight,
    HeadLightIntensity,
    SceneLight,
    SceneLightIntensity,
    AmbientLight,
    AmbientLightIntensity,
    LoopCameras,
    InterpolateCameras,
    Url,
    Background,
    BackgroundIntensity,
    PlayStream,
    StopStream,
    PauseStream,
    Complexity,
    FrameRate,
    ForceSpeed,
    SpecularLight,
    SpecularLightIntensity,
    Annotation,
    FrameNumber,
};

static_assert(MessageCode::Url == MessageCode{20} && MessageCode::FrameNumber == MessageCode{32});

struct RemoteHeader {
    MessageCode code{};
    uint8_t hops = kInitialHops;
    uint8_t reserved = 0;  // relayed as it came
    Endpoint origin;       // of the instance that built the message
    uint32_t sequence = 0;
};

struct RemoteMessage {
    RemoteHeader header;
    std::vector<uint8_t> payload;

    size_t size() const { return kRemoteHeaderSize + payload.size(); }
};

void AppendMessage(std::vector<uint8_t>& bytes, const RemoteMessage& message);

enum class Framing { Complete, Incomplete, WrongVersion, TooLong };

// Takes the first message off the bytes, if it is complete. Once the header is there, the message has it and the size
// of its payload.
Framing TakeMessage(std::span<const uint8_t>& bytes, RemoteMessage& message);

// A payload is a row of 32-bit numbers of one type, or a text with its NUL.
struct PayloadLayout {
    enum Type { Integers, Floats, Text } type;
    size_t count = 0;  // of the numbers
};

// What a payload says. A double holds either type of number exactly.
struct Arguments {
    std::array<double, 5> numbers{};
    std::string text{};
};

Arguments Numbers(auto... values) {
    return {.numbers = {static_cast<double>(values)...}};
}

// A text is cut to what a message holds.
std::vector<uint8_t> EncodePayload(PayloadLayout layout, const Arguments& arguments);
// Nothing for a payload that is too short, a float that is not finite or a text without an end.
std::optional<Arguments> DecodePayload(PayloadLayout layout, std::span<const uint8_t> payload);

}  // namespace korvala
