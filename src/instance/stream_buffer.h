// The buffers that hold received bytes, and the one place that knows what may point into them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "instance/memory.h"
#include "instance/record.h"

namespace korvala {

struct PluginInstance;

struct StreamBuffer {
    MemoryBlock base;
    uint32_t length = 0;    // bytes received
    uint32_t capacity = 0;  // bytes allocated
    uint32_t resume = 0;    // offset of the first record that has not been walked

    // Only for a numbered sequence of scene files.
    int currentFrame = 0, firstFrame = 0, lastFrame = 0;
    bool requestPending = false;
    float fps = 0;  // 0: as fast as they come
    std::string urlPattern;

    std::span<const uint8_t> bytes() const { return {base.get(), length}; }
    bool holds(const void* pointer) const;
};

// The record at the offset if its header and payload have both been received, else null.
RecordHeader* CompleteRecordAt(const StreamBuffer& buffer, uint32_t offset);

// Drops every pointer into the buffer, whatever table holds it, and whatever was derived from its bytes. Whoever
// moves, overwrites or frees a buffer calls this first; the functions below do.
void ForgetBuffer(PluginInstance* inst, StreamBuffer& buffer);

// A buffer that cannot be resized keeps its block.
[[nodiscard]] bool ResizeBuffer(PluginInstance* inst, StreamBuffer& buffer, uint32_t capacity);
void ReleaseBuffer(PluginInstance* inst, StreamBuffer& buffer);
// Exchanges the bytes of two buffers; their sequence fields stay.
void SwapBufferBytes(PluginInstance* inst, StreamBuffer& a, StreamBuffer& b);

// Reads "qsftool<number>.qsf" from beside the configuration file. A missing or empty file changes nothing.
void LoadToolFile(PluginInstance* inst, int number, StreamBuffer& buffer);

}  // namespace korvala
