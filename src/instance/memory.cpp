#include "instance/memory.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "platform/message_box.h"

namespace korvala {
namespace {

size_t AllocatedSize(void* block) {
#ifdef _WIN32
    return _msize(block);
#else
    return malloc_usable_size(block);
#endif
}

// A heap may shrink a large block where it lies and keep every page of it; only a free gives them back. So a block
// that shrinks moves to one of its new size, unless there is no room for it.
bool Shrink(MemoryBlock& block, size_t newSize) {
    auto* fresh = static_cast<uint8_t*>(std::malloc(newSize));
    if (!fresh) return false;
    std::memcpy(fresh, block.get(), newSize);
    block.reset(fresh);
    return true;
}

}  // namespace

MemoryBlock AllocMemory(size_t size) {
    MemoryBlock block;
    if (!ReallocMemory(block, size)) ErrorBox("malloc error");
    return block;
}

bool ReallocMemory(MemoryBlock& block, size_t newSize) {
    newSize = std::max<size_t>(newSize, 1);
    if (block && newSize < AllocatedSize(block.get()) && Shrink(block, newSize)) return true;
    uint8_t* const old = block.release();
    void* const resized = std::realloc(old, newSize);
    block.reset(resized ? static_cast<uint8_t*>(resized) : old);
    return resized != nullptr;
}

}  // namespace korvala
