#include "instance/memory.h"

#include <algorithm>

#include "platform/message_box.h"

namespace korvala {

MemoryBlock AllocMemory(size_t size) {
    MemoryBlock block;
    if (!ReallocMemory(block, size)) ErrorBox("malloc error");
    return block;
}

bool ReallocMemory(MemoryBlock& block, size_t newSize) {
    uint8_t* const old = block.release();
    void* const resized = std::realloc(old, std::max<size_t>(newSize, 1));
    block.reset(resized ? static_cast<uint8_t*>(resized) : old);
    return resized != nullptr;
}

}  // namespace korvala
