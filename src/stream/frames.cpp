#include "stream/frames.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "instance/log.h"
#include "instance/numbers.h"

namespace korvala {
namespace {

constexpr int64_t kSmallestBuffer = 1 << 20, kPageSize = 4096;
constexpr int kDefaultReceiveSize = 65536;
// For all frame buffers of an instance together, so that frames without an end cannot take all there is. A 32-bit
// process has 2 GB of addresses, among which two blocks of 512 MB and the two they grow from cannot be found.
constexpr int64_t kFrameMemory = int64_t{sizeof(void*) == 8 ? 1024 : 512} << 20;
// What a description may make all of them take before a frame has come.
constexpr int64_t kTrustedFrameMemory = kMostTrustedSizeHint / 2;

constexpr uint8_t kSteeringFrameCount = 0;  // a sub-type
constexpr uint32_t kFrameNumberOffset = 8;  // in a Header record's payload

// What a buffer may have of the size wanted.
uint32_t AllowedCapacity(const PluginInstance* inst, int64_t wanted) {
    const int64_t size = std::clamp(wanted, kSmallestBuffer, kFrameMemory / (2 * inst->streamCount));
    return static_cast<uint32_t>((size + kPageSize - 1) / kPageSize * kPageSize);
}

// Both keep the same capacity, also on a failure, so that each can take whatever the other holds: the smaller one,
// which either block has.
bool ResizeFrameBuffers(PluginInstance* inst, int scene, uint32_t capacity) {
    const LockGuard locked = LockInstance(inst);
    StreamBuffer& front = inst->streams[scene];
    StreamBuffer& back = inst->streamClient.scenes[scene].backStream;
    const bool resized = ResizeBuffer(inst, front, capacity) && ResizeBuffer(inst, back, capacity);
    front.capacity = back.capacity = std::min(front.capacity, back.capacity);
    return resized;
}

// What the description leads us to expect. Its largest frame is the server's word, and only believed so far.
uint32_t FirstCapacity(const PluginInstance* inst, int scene) {
    const int64_t receiveSize = inst->socketBufferSize > 0 ? inst->socketBufferSize : kDefaultReceiveSize;
    const int64_t wanted = inst->streamClient.scenes[scene].maxBytes + int64_t{sizeof(RecordHeader)} + receiveSize;
    return AllowedCapacity(inst, std::min(wanted, kTrustedFrameMemory / (2 * inst->streamCount)));
}

bool GrowFrameBuffers(PluginInstance* inst, int scene) {
    const uint32_t old = inst->streamClient.scenes[scene].backStream.capacity;
    const uint32_t capacity = AllowedCapacity(inst, int64_t{old} * 2);
    if (capacity <= old || !ResizeFrameBuffers(inst, scene, capacity)) return false;
    InstanceLog(inst, "Increased list: %d bytes.\n", static_cast<int>(capacity));
    return true;
}

// What one pass over newly received records has found.
struct Findings {
    int frames = 0;
    uint32_t frameStart = 0, frameEnd = 0;  // of the newest frame
    std::optional<int> serverFrame, frameCount;
};

void NoteFrame(PluginInstance* inst, const StreamBuffer& back, Findings& found) {
    ++found.frames;
    found.frameStart = std::exchange(found.frameEnd, back.resume);
    const RecordHeader& first = *CompleteRecordAt(back, found.frameStart);
    if (first.type == RecordType::Header && first.length() >= kFrameNumberOffset + sizeof(uint32_t)) {
        found.serverFrame = static_cast<int>(BigEndian32(first.payload() + kFrameNumberOffset));
    }
    RecordMeasurement(inst, Measure::DataRead, found.frameEnd - found.frameStart);
}

// Steering records are meant for the client and are no part of the picture: the others close up over them. No byte
// moves twice, however many there are. With `oneFrame` the scan ends behind the first whole frame.
Findings ScanRecords(PluginInstance* inst, StreamBuffer& back, bool oneFrame) {
    Findings found;
    uint32_t next = back.resume;
    const auto closeUp = [&](uint32_t size) {
        if (next != back.resume) std::memmove(back.base.get() + back.resume, back.base.get() + next, size);
    };
    while (const RecordHeader* record = oneFrame && found.frames > 0 ? nullptr : CompleteRecordAt(back, next)) {
        const RecordHeader header = *record;
        if (header.type != RecordType::Steering) {
            closeUp(header.size());
            back.resume += header.size();
            if (header.type == RecordType::End) NoteFrame(inst, back, found);
        } else if (header.subType == kSteeringFrameCount && header.length() == sizeof(uint32_t)) {
            // A scene of no frames could never be played again.
            const int frameCount = Truncate(BigEndian32(record->payload()));
            if (frameCount >= 1) found.frameCount = frameCount;
        }
        next += header.size();
    }
    closeUp(back.length - next);
    back.length -= next - back.resume;
    return found;
}

// The bytes behind the frame begin the new back buffer.
void SwapFrameBuffers(PluginInstance* inst, int scene, uint32_t frameStart, uint32_t frameEnd) {
    StreamBuffer& front = inst->streams[scene];
    StreamBuffer& back = inst->streamClient.scenes[scene].backStream;
    SwapBufferBytes(inst, front, back);
    back.length = front.length - frameEnd;
    std::memcpy(back.base.get(), front.base.get() + frameEnd, back.length);
    front.length = frameEnd - frameStart;
    if (frameStart != 0) std::memmove(front.base.get(), front.base.get() + frameStart, front.length);
}

}  // namespace

bool AllocateFrameBuffers(PluginInstance* inst) {
    for (int scene = 0; scene < inst->streamCount; ++scene) {
        if (!ResizeFrameBuffers(inst, scene, FirstCapacity(inst, scene))) return false;
    }
    return true;
}

void ShrinkFrameBuffers(PluginInstance* inst) {
    for (int scene = 0; scene < inst->streamCount; ++scene) {
        const uint32_t capacity =
            std::max(FirstCapacity(inst, scene), AllowedCapacity(inst, inst->streams[scene].length));
        if (capacity < inst->streams[scene].capacity && !ResizeFrameBuffers(inst, scene, capacity)) return;
    }
}

std::span<std::byte> RoomForFrame(PluginInstance* inst, int scene) {
    StreamScene& streamScene = inst->streamClient.scenes[scene];
    StreamBuffer& back = streamScene.backStream;
    if (back.length == back.capacity && !GrowFrameBuffers(inst, scene)) {
        const LockGuard locked = LockInstance(inst);
        streamScene.news.frameTooLarge = back.capacity;
        return {};
    }
    return std::as_writable_bytes(std::span(back.base.get(), back.capacity).subspan(back.length));
}

bool IsFrameHeld(PluginInstance* inst, const StreamScene& scene) {
    const LockGuard locked = LockInstance(inst);
    return scene.frameHeld;
}

FrameCheck CheckFrameEnd(PluginInstance* inst, int scene) {
    StreamScene& state = inst->streamClient.scenes[scene];
    if (IsFrameHeld(inst, state)) return FrameCheck::Nothing;
    const bool saving = inst->streamClient.saveFrames;
    const Findings found = ScanRecords(inst, state.backStream, saving);
    if (found.frames == 0 && !found.frameCount) return FrameCheck::Nothing;

    const LockGuard locked = LockInstance(inst);
    if (found.frameCount) state.news.frameCount = found.frameCount;
    if (found.frames == 0) return FrameCheck::NewFrameCount;
    SwapFrameBuffers(inst, scene, found.frameStart, found.frameEnd);
    state.serverFrame = found.serverFrame.value_or(state.serverFrame);
    state.news.frames += found.frames;
    state.frameHeld = saving;
    return FrameCheck::NewFrame;
}

}  // namespace korvala
