#include "stream/frames.h"

#include <cstring>

#include "instance/log.h"
#include "instance/numbers.h"

namespace korvala {
namespace {

constexpr int64_t kSmallestBuffer = 1 << 20, kPageSize = 4096;
constexpr int kDefaultReceiveSize = 65536;
// For all frame buffers of an instance together, so that frames without an end cannot take all there is.
constexpr int64_t kFrameMemory = 1 << 30;
// Bytes behind a frame's end are copied at every swap. Reading no further than this beyond the record that is being
// received keeps that cheap, however small the frames are.
constexpr uint64_t kReadAhead = 256 << 10;
static_assert(kReadAhead <= kSmallestBuffer, "any buffer must be able to take the bytes behind a frame");

constexpr uint8_t kSteeringFrameCount = 0;  // a sub-type
constexpr uint32_t kFrameNumberOffset = 8;  // in a Header record's payload

// What a buffer may have of the size wanted.
uint32_t AllowedCapacity(const PluginInstance* inst, int64_t wanted) {
    const int64_t size = std::clamp(wanted, kSmallestBuffer, kFrameMemory / (2 * inst->streamCount));
    return static_cast<uint32_t>((size + kPageSize - 1) / kPageSize * kPageSize);
}

bool ResizeFrameBuffers(PluginInstance* inst, int scene, uint32_t capacity) {
    const LockGuard locked = LockInstance(inst);
    const auto reserve = [&](StreamBuffer& buffer) {
        return buffer.capacity >= capacity || ResizeBuffer(inst, buffer, capacity);
    };
    return reserve(inst->streams[scene]) && reserve(inst->streamClient.scenes[scene].backStream);
}

bool GrowFrameBuffers(PluginInstance* inst, int scene) {
    const uint32_t old = inst->streamClient.scenes[scene].backStream.capacity;
    const uint32_t capacity = AllowedCapacity(inst, int64_t{old} * 2);
    if (capacity <= old || !ResizeFrameBuffers(inst, scene, capacity)) return false;
    InstanceLog(inst, "Increased list: %d bytes.\n", static_cast<int>(capacity));
    return true;
}

// Of the record at which the scan stands, as far as its header is known.
uint64_t MissingBytes(const StreamBuffer& back) {
    const uint32_t held = back.length - back.resume;
    if (held < sizeof(RecordHeader)) return 0;
    const uint64_t size =
        sizeof(RecordHeader) + uint64_t{reinterpret_cast<RecordHeader&>(back.base[back.resume]).length()};
    return size > held ? size - held : 0;
}

// Steering records are meant for the client and are no part of the picture.
void TakeSteeringRecord(PluginInstance* inst, StreamScene& scene, const RecordHeader& record) {
    if (record.subType == kSteeringFrameCount && record.length() == sizeof(uint32_t)) {
        const LockGuard locked = LockInstance(inst);
        scene.news.frameCount = Truncate(BigEndian32(record.payload()));
    }
    StreamBuffer& back = scene.backStream;
    const uint32_t size = record.size();
    back.length -= size;
    std::memmove(back.base.get() + back.resume, back.base.get() + back.resume + size, back.length - back.resume);
}

void SwapFrameBuffers(PluginInstance* inst, int index, uint32_t frameLength) {
    StreamScene& scene = inst->streamClient.scenes[index];
    StreamBuffer& front = inst->streams[index];
    StreamBuffer& back = scene.backStream;

    const LockGuard locked = LockInstance(inst);
    SwapBufferBytes(inst, front, back);
    back.length = front.length - frameLength;
    front.length = frameLength;
    std::copy_n(front.base.get() + frameLength, back.length, back.base.get());

    const RecordHeader& first = *CompleteRecordAt(front, 0);
    if (first.type == RecordType::Header && first.length() >= kFrameNumberOffset + sizeof(uint32_t)) {
        scene.serverFrame = static_cast<int>(BigEndian32(first.payload() + kFrameNumberOffset));
    }
    ++scene.news.frames;
    RecordMeasurement(inst, Measure::DataRead, frameLength);
}

}  // namespace

bool AllocateFrameBuffers(PluginInstance* inst) {
    const int64_t receiveSize = inst->socketBufferSize > 0 ? inst->socketBufferSize : kDefaultReceiveSize;
    for (int scene = 0; scene < inst->streamCount; ++scene) {
        const int64_t wanted = inst->streamClient.scenes[scene].maxBytes + int64_t{sizeof(RecordHeader)} + receiveSize;
        if (!ResizeFrameBuffers(inst, scene, AllowedCapacity(inst, wanted))) return false;
    }
    return true;
}

std::span<std::byte> RoomForFrame(PluginInstance* inst, int scene) {
    StreamBuffer& back = inst->streamClient.scenes[scene].backStream;
    const uint64_t wanted = MissingBytes(back) + kReadAhead;
    if (back.length == back.capacity && !GrowFrameBuffers(inst, scene)) return {};
    const auto size = static_cast<size_t>(std::min<uint64_t>(wanted, back.capacity - back.length));
    return std::as_writable_bytes(std::span(back.base.get() + back.length, size));
}

bool CheckFrameEnd(PluginInstance* inst, int scene) {
    StreamScene& state = inst->streamClient.scenes[scene];
    StreamBuffer& back = state.backStream;
    while (const RecordHeader* record = CompleteRecordAt(back, back.resume)) {
        if (record->type == RecordType::End) {
            SwapFrameBuffers(inst, scene, back.resume + record->size());
            return true;
        }
        if (record->type == RecordType::Steering) {
            TakeSteeringRecord(inst, state, *record);
        } else {
            back.resume += record->size();
        }
    }
    return false;
}

}  // namespace korvala
