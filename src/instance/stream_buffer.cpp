/*
 * Finds complete records in received bytes and replaces those bytes without leaving stale pointers
 * in the instance. Resizing, releasing and swapping all pass through ForgetBuffer while the old
 * block is still in place, because holds() compares addresses with it.
 */
#include "instance/stream_buffer.h"

#include "instance/file.h"
#include "instance/instance.h"
#include "instance/settings.h"
#include "instance/text.h"

namespace korvala {
namespace {

void ForgetText(const StreamBuffer& buffer, std::string_view& text) {
    if (buffer.holds(text.data())) text = {};
}

void ForgetInContext(const StreamBuffer& buffer, WndProp& wp) {
    ForgetText(buffer, wp.text);
    ForgetText(buffer, wp.nextCameraName);
    for (int line = 0; line < wp.textLineCount; ++line) ForgetText(buffer, wp.textLines[line]);
    if (buffer.holds(wp.headerRecord)) wp.headerRecord = nullptr;
}

}  // namespace

// The subtraction is unsigned, so an address below the base wraps to a huge value and one
// comparison checks both ends.
bool StreamBuffer::holds(const void* pointer) const {
    // The end counts: that is where the empty text of a last record lies.
    return base && reinterpret_cast<uintptr_t>(pointer) - reinterpret_cast<uintptr_t>(base.get()) <= capacity;
}

RecordHeader* CompleteRecordAt(const StreamBuffer& buffer, uint32_t offset) {
    // The order keeps the subtractions from wrapping. With 20 bytes received and offset 8, 12
    // remain: the header takes 8, so a payload of up to 4 is complete.
    if (offset > buffer.length || buffer.length - offset < sizeof(RecordHeader)) return nullptr;
    auto* record = reinterpret_cast<RecordHeader*>(buffer.base.get() + offset);
    return record->length() <= buffer.length - offset - sizeof(RecordHeader) ? record : nullptr;
}

void ForgetBuffer(PluginInstance* inst, StreamBuffer& buffer) {
    const LockGuard locked = LockInstance(inst);
    buffer.resume = 0;
    if (!buffer.base) return;

    // Entry 0, the default camera, is left out.
    for (int number = 1; number <= LastCamera(inst); ++number) {
        CameraEntry& camera = inst->cameras[number];
        if (buffer.holds(camera.values) || buffer.holds(camera.name.data())) camera = {};
    }
    for (int index = 0; index < inst->timeSensorCount; ++index) {
        TimeSensorEntry& sensor = inst->timeSensors[index];
        if (buffer.holds(sensor.record) || buffer.holds(sensor.headerRecord)) {
            // The entry itself stays, so its cycle's timing outlives the move.
            sensor.record = sensor.headerRecord = nullptr;
        }
    }
    std::erase_if(inst->facingBounds, [&](const auto& entry) { return buffer.holds(entry.first); });
    ForgetInContext(buffer, inst->mainWndProp);
    ForgetInContext(buffer, inst->fullScreenWndProp);
    inst->anchorCount = 0;
    inst->displayListValid = false;
}

bool ResizeBuffer(PluginInstance* inst, StreamBuffer& buffer, uint32_t capacity) {
    // Must come first, since reallocation may move the block. If it then fails, the bytes remain
    // but the pointers are already gone.
    ForgetBuffer(inst, buffer);
    if (!ReallocMemory(buffer.base, capacity)) return false;
    buffer.capacity = capacity;
    return true;
}

void ReleaseBuffer(PluginInstance* inst, StreamBuffer& buffer) {
    // Takes over the old block and frees it on return, leaving the buffer with no length or
    // capacity.
    StreamBuffer empty;
    SwapBufferBytes(inst, buffer, empty);
}

void SwapBufferBytes(PluginInstance* inst, StreamBuffer& a, StreamBuffer& b) {
    // Both resume offsets become 0 here, so neither is carried over to the other's bytes.
    ForgetBuffer(inst, a);
    ForgetBuffer(inst, b);
    std::swap(a.base, b.base);
    std::swap(a.length, b.length);
    std::swap(a.capacity, b.capacity);
}

void LoadToolFile(PluginInstance* inst, int number, StreamBuffer& buffer) {
    const File file = OpenFile(PathBesideConfig(Format("qsftool%d.qsf", number)), "rb");
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return;
    const long size = std::ftell(file.get());
    // Reading into a local buffer leaves the caller's untouched if a step before the swap fails;
    // afterwards this one frees the old bytes.
    StreamBuffer loaded;
    if (size <= 0 || !ResizeBuffer(inst, loaded, static_cast<uint32_t>(size))) return;
    std::rewind(file.get());
    // Counts what was really read, which may be less than the capacity.
    loaded.length = static_cast<uint32_t>(std::fread(loaded.base.get(), 1, loaded.capacity, file.get()));
    SwapBufferBytes(inst, buffer, loaded);
}

}  // namespace korvala
