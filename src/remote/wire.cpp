/*
 * Converts messages to bytes and back in two separate layers. AppendMessage and TakeMessage handle
 * the header and treat the payload as plain bytes, so a message with an unknown code can still be
 * passed on. EncodePayload and DecodePayload translate the payload itself, with a layout that the
 * caller supplies and whose count may not exceed the size of Arguments::numbers.
 */
#include "remote/wire.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "instance/numbers.h"

namespace korvala {
namespace {

constexpr uint8_t kProtocolVersion = 1;
constexpr size_t kNumberSize = 4;

void Append16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

void Append32(std::vector<uint8_t>& bytes, uint32_t value) {
    Append16(bytes, static_cast<uint16_t>(value >> 16));
    Append16(bytes, static_cast<uint16_t>(value));
}

// The caller has checked that what it reads is there.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool has(size_t count) const { return bytes_.size() >= count; }
    std::span<const uint8_t> rest() const { return bytes_; }

    // The result is a view into the caller's bytes, not a copy. Asking for more than is left is
    // undefined behaviour, hence the calls of has() before reading.
    std::span<const uint8_t> take(size_t count) {
        const std::span<const uint8_t> taken = bytes_.first(count);
        bytes_ = bytes_.subspan(count);
        return taken;
    }
    uint8_t u8() { return take(1)[0]; }
    uint16_t u16() { return BigEndian16(take(2).data()); }
    uint32_t u32() { return BigEndian32(take(4).data()); }

private:
    std::span<const uint8_t> bytes_;
};

}  // namespace

// Adds to the end, so one buffer can collect several messages. A payload above kMaxRemotePayload
// would be refused by TakeMessage on the other side.
void AppendMessage(std::vector<uint8_t>& bytes, const RemoteMessage& message) {
    const RemoteHeader& header = message.header;
    for (const uint8_t byte : {kProtocolVersion, static_cast<uint8_t>(header.code), header.hops, header.reserved}) {
        bytes.push_back(byte);
    }
    Append32(bytes, header.origin.address);
    Append16(bytes, header.origin.port);
    Append16(bytes, static_cast<uint16_t>(message.payload.size()));
    Append32(bytes, header.sequence);
    bytes.insert(bytes.end(), message.payload.begin(), message.payload.end());
}

// Moves `bytes` on only for Complete, so after Incomplete the caller can retry from the same start
// with more data. With 18 bytes of a message whose payload is 4, the result is Incomplete, but
// message.size() already says 20.
Framing TakeMessage(std::span<const uint8_t>& bytes, RemoteMessage& message) {
    ByteReader in(bytes);
    if (!in.has(kRemoteHeaderSize)) return Framing::Incomplete;
    if (in.u8() != kProtocolVersion) return Framing::WrongVersion;

    RemoteHeader& header = message.header;
    header.code = MessageCode{in.u8()};
    header.hops = in.u8();
    header.reserved = in.u8();
    header.origin.address = in.u32();
    header.origin.port = in.u16();
    const size_t length = in.u16();
    header.sequence = in.u32();

    // The length field can claim up to 65535 bytes, so it is checked before the payload is resized
    // to it.
    if (length > kMaxRemotePayload) return Framing::TooLong;
    message.payload.resize(length);
    if (!in.has(length)) return Framing::Incomplete;
    std::ranges::copy(in.take(length), message.payload.begin());
    bytes = in.rest();
    return Framing::Complete;
}

std::vector<uint8_t> EncodePayload(PayloadLayout layout, const Arguments& arguments) {
    std::vector<uint8_t> payload;
    if (layout.type == PayloadLayout::Text) {
        // At most 1007 characters, which leaves room for the NUL within the 1008 bytes of a
        // payload.
        const std::string_view text = std::string_view(arguments.text).substr(0, kMaxRemoteText);
        payload.assign(text.begin(), text.end());
        payload.push_back(0);
    }
    for (const double number : std::span(arguments.numbers).first(layout.count)) {
        // Integer -1 becomes FF FF FF FF and float 1 becomes 3F 80 00 00.
        Append32(payload, layout.type == PayloadLayout::Floats ? std::bit_cast<uint32_t>(ToFloat(number))
                                                               : static_cast<uint32_t>(Truncate(number)));
    }
    return payload;
}

std::optional<Arguments> DecodePayload(PayloadLayout layout, std::span<const uint8_t> payload) {
    Arguments arguments;
    if (layout.type == PayloadLayout::Text) {
        const auto end = std::ranges::find(payload, 0);
        if (end == payload.end()) return std::nullopt;
        arguments.text.assign(payload.begin(), end);
    }

    ByteReader in(payload);
    // Surplus bytes are accepted and ignored: two numbers need 8 bytes, so 7 give nothing and 12
    // give the first two.
    if (!in.has(layout.count * kNumberSize)) return std::nullopt;
    for (double& number : std::span(arguments.numbers).first(layout.count)) {
        const uint32_t bits = in.u32();
        // The cast to int32_t brings back the sign, so FF FF FF FF reads as -1 and not as
        // 4294967295.
        number = layout.type == PayloadLayout::Floats ? double{std::bit_cast<float>(bits)} : static_cast<int32_t>(bits);
        if (!std::isfinite(number)) return std::nullopt;
    }
    return arguments;
}

}  // namespace korvala
