#include "render/animation.h"

#include "platform/clock.h"
#include "render/frame.h"
#include "render/walk.h"

namespace korvala {
namespace {

// By an Interpolator's sub-type: a vector, or an axis and an angle.
constexpr std::array kValuesPerKey = {3, 4};

using KeyValues = std::array<float, 4>;

struct Key {
    float time = 0;
    KeyValues values{};
};

// Finds the record at a byte offset by following the records from the scene's Header, because a scene may name any
// offset, and only that tells a header from payload bytes that look like one. It goes on from its last find, so offsets
// in rising order cost one pass in all.
class RecordFinder {
public:
    RecordFinder(const StreamBuffer& buffer, const RecordHeader* header)
        : buffer_(buffer),
          origin_(static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(header) - buffer.base.get())),
          position_(origin_) {}

    // The complete record that begins at the offset, in host order, or null.
    RecordHeader* record(uint32_t offset) {
        RecordHeader* found = seek(offset);
        return found && position_ - origin_ == offset ? found : nullptr;
    }

    // The bytes at the offset if they all lie in the payload of one complete record, else null.
    uint8_t* payloadBytes(uint32_t offset, size_t size) {
        RecordHeader* found = seek(offset);
        if (!found) return nullptr;
        const uint32_t within = offset - (position_ - origin_);
        if (within < sizeof(RecordHeader) || size > found->size() - within) return nullptr;
        return found->payload() + (within - sizeof(RecordHeader));
    }

private:
    RecordHeader* seek(uint32_t offset) {
        if (offset >= buffer_.length - origin_) return nullptr;
        const uint32_t wanted = origin_ + offset;
        if (wanted < position_) position_ = origin_;
        while (RecordHeader* record = CompleteRecordAt(buffer_, position_)) {
            if (wanted - position_ < record->size()) {
                SwapToHostOrder(*record);
                return record;
            }
            position_ += record->size();
        }
        return nullptr;
    }

    const StreamBuffer& buffer_;
    const uint32_t origin_;
    uint32_t position_;
};

const StreamBuffer* BufferOfSensor(const PluginInstance* inst, const TimeSensorEntry& sensor) {
    using Buffers = std::span<const StreamBuffer>;
    for (const Buffers buffers : {Buffers(inst->streams), Buffers(inst->toolStreams)}) {
        for (const StreamBuffer& buffer : buffers) {
            if (buffer.holds(sensor.record) && buffer.holds(sensor.headerRecord)) return &buffer;
        }
    }
    return nullptr;
}

Key ReadKey(WordReader& keys, int valueCount) {
    Key key{.time = keys.real()};
    for (int i = 0; i < valueCount; ++i) key.values[i] = keys.real();
    return key;
}

// Linear between two keys, and constant before the first and after the last. There is at least one key.
KeyValues Interpolate(WordReader keys, int valueCount, float fraction) {
    Key before = ReadKey(keys, valueCount);
    if (fraction <= before.time) return before.values;
    while (keys.has(valueCount + 1)) {
        const Key after = ReadKey(keys, valueCount);
        if (after.time > fraction) {
            const float share = (fraction - before.time) / (after.time - before.time);
            for (int i = 0; i < valueCount; ++i) before.values[i] += share * (after.values[i] - before.values[i]);
            break;
        }
        before = after;
    }
    return before.values;
}

void RunInterpolator(const RecordHeader& record, float fraction, RecordFinder& targets) {
    WordReader in(record);
    if (record.type != RecordType::Interpolator || record.subType >= kValuesPerKey.size() || !in.has(2)) return;
    const int valueCount = kValuesPerKey[record.subType];
    const int64_t unreadWords = int64_t{in.integer()} + valueCount;
    const uint32_t targetOffset = in.word();
    if (!in.has(unreadWords)) return;
    in.skip(static_cast<int>(unreadWords));

    const int keyWords = valueCount + 1;
    const int keyCount = std::min(record.words() / keyWords - 1, in.remaining() / keyWords);
    if (keyCount < 1) return;
    const size_t size = sizeof(float) * valueCount;
    if (uint8_t* target = targets.payloadBytes(targetOffset, size)) {
        std::memcpy(target, Interpolate(in.block(keyCount * keyWords), valueCount, fraction).data(), size);
    }
}

void FollowRoutes(const PluginInstance* inst, const TimeSensorEntry& sensor) {
    const StreamBuffer* buffer = BufferOfSensor(inst, sensor);
    if (!buffer) return;
    WordReader in(*sensor.record);
    if (!in.has(1)) return;

    RecordFinder interpolators(*buffer, sensor.headerRecord), targets(*buffer, sensor.headerRecord);
    for (int routes = in.integer(); routes > 0 && in.has(1); --routes) {
        if (const RecordHeader* record = interpolators.record(in.word())) {
            RunInterpolator(*record, sensor.fraction, targets);
        }
    }
}

void RestartClock(TimeSensorEntry& sensor, double now) {
    sensor.startSeconds = now - double{sensor.fraction} * sensor.cycleInterval;
}

void AdvanceSensor(TimeSensorEntry& sensor, Animate mode, double now) {
    if (mode == Animate::Start) sensor.running = true;
    if (mode != Animate::Tick) {
        RestartClock(sensor, now);
    } else if (std::isnormal(sensor.cycleInterval)) {
        sensor.fraction = ToFloat((now - sensor.startSeconds) / sensor.cycleInterval);
    }

    if (sensor.fraction <= 1) return;
    if (sensor.loop) {
        sensor.fraction -= std::floor(sensor.fraction);
        RestartClock(sensor, now);
    } else {
        sensor.fraction = 1;
        sensor.running = false;
    }
}

}  // namespace

void AnimateTimeSensors(PluginInstance* inst, Animate mode) {
    inst->animationStarted = true;
    if (inst->timeSensorCount == 0) return;
    if (mode == Animate::Stop) {
        inst->timeSensors[0].running = false;
        return;
    }

    const double now = SecondsBetween(0, PerformanceCounter());
    for (TimeSensorEntry& sensor : std::span(inst->timeSensors).first(inst->timeSensorCount)) {
        const LockGuard locked = LockInstance(inst);
        AdvanceSensor(sensor, mode, now);
        FollowRoutes(inst, sensor);
    }
    RequestRedraw(inst);
}

void SeekAnimation(PluginInstance* inst, float fraction) {
    inst->timeSensors[0].fraction = fraction;
    AnimateTimeSensors(inst, Animate::Set);
}

void ForgetAnimation(PluginInstance* inst) {
    inst->timeSensors = {};
    inst->timeSensorCount = 0;
    inst->animationStarted = false;
}

}  // namespace korvala
