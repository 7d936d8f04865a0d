// Memory whose size comes from outside. Every allocation here can fail, and says so by its result.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace korvala {

// Also takes blocks of std::malloc.
struct FreeMemory {
    void operator()(void* block) const;
};

using MemoryBlock = std::unique_ptr<uint8_t[], FreeMemory>;

// A size that outside bytes announce is believed up to this much, in bytes. Beyond it, memory grows with what arrives:
// a header of a few bytes must not make us take gigabytes.
inline constexpr uint32_t kMostTrustedSizeHint = 64 << 20;

// The bytes are not cleared. A failure is shown in a message box.
MemoryBlock AllocMemory(size_t size);

// Resizes the block, or makes it when it is empty. A failure is silent and leaves the block as it was. A large block
// shrinks where it lies and gives the system back the pages it no longer needs, so a shrink never holds two copies.
[[nodiscard]] bool ReallocMemory(MemoryBlock& block, size_t newSize);

}  // namespace korvala
