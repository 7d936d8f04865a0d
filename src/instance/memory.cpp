#include "instance/memory.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/lock.h"
#include "platform/message_box.h"
#include "platform/pages.h"

namespace korvala {
namespace {

// Blocks of this size or more live in pages of their own. Smaller ones stay in the heap, which takes back the tail of
// a small block that shrinks.
constexpr size_t kLargeBlock = 256 << 10;

struct LargeBlock {
    uint8_t* base = nullptr;
    size_t reserved = 0;   // bytes of address, all of them the block's until it is freed
    size_t committed = 0;  // bytes from the base that can be touched; the pages behind them are released
};

size_t HeapBlockSize(void* block) {
#ifdef _WIN32
    return _msize(block);
#else
    return malloc_usable_size(block);
#endif
}

size_t WholePages(size_t bytes) {
    return (bytes + PageBytes() - 1) / PageBytes() * PageBytes();
}

// The large blocks that are alive, which any thread may make or free. They are few.
class LargeBlocks {
public:
    static LargeBlocks& all() {
        static auto* const blocks = new LargeBlocks;  // never destroyed: blocks may be freed during the exit
        return *blocks;
    }

    std::optional<LargeBlock> find(const void* base) {
        if (!MayBeLarge(base)) return std::nullopt;
        const LockGuard locked(lock_);
        const auto found = std::ranges::find(blocks_, base, &LargeBlock::base);
        if (found == blocks_.end()) return std::nullopt;
        return *found;
    }

    void enter(const LargeBlock& block) {
        const LockGuard locked(lock_);
        const auto found = std::ranges::find(blocks_, block.base, &LargeBlock::base);
        if (found != blocks_.end()) {
            *found = block;
        } else {
            blocks_.push_back(block);
        }
    }

    // False for a block that is not one of them.
    bool remove(const void* base) {
        if (!MayBeLarge(base)) return false;
        const LockGuard locked(lock_);
        return std::erase_if(blocks_, [&](const LargeBlock& block) { return block.base == base; }) != 0;
    }

private:
    // A large block begins on a page, so most of the heap's are told apart without the lock.
    static bool MayBeLarge(const void* base) { return base && reinterpret_cast<uintptr_t>(base) % PageBytes() == 0; }

    Lock lock_;
    std::vector<LargeBlock> blocks_;
};

// Moves the first bytes of the old block, which may be empty or on the heap, to a large block of the new size.
bool MoveToLargeBlock(MemoryBlock& block, size_t oldSize, size_t newSize) {
    const size_t bytes = WholePages(newSize);
    auto* const base = static_cast<uint8_t*>(TakePages(bytes));
    if (!base) return false;
    LargeBlocks::all().enter({.base = base, .reserved = bytes, .committed = bytes});
    if (block) std::memcpy(base, block.get(), std::min(oldSize, newSize));
    block.reset(base);
    return true;
}

// Within its reservation a large block shrinks and grows where it lies.
bool ResizeLargeBlock(MemoryBlock& block, LargeBlock large, size_t newSize) {
    if (newSize > large.reserved) return MoveToLargeBlock(block, large.committed, newSize);
    const size_t committed = WholePages(newSize);
    if (committed < large.committed) {
        ReleasePages(large.base + committed, large.committed - committed);
    } else if (committed > large.committed &&
               !RestorePages(large.base + large.committed, committed - large.committed)) {
        return false;
    }
    large.committed = committed;
    LargeBlocks::all().enter(large);
    return true;
}

}  // namespace

void FreeMemory::operator()(void* block) const {
    if (LargeBlocks::all().remove(block)) {
        ReturnPages(block);
    } else {
        std::free(block);
    }
}

MemoryBlock AllocMemory(size_t size) {
    MemoryBlock block;
    if (!ReallocMemory(block, size)) ErrorBox("malloc error");
    return block;
}

bool ReallocMemory(MemoryBlock& block, size_t newSize) {
    newSize = std::max<size_t>(newSize, 1);
    if (const std::optional<LargeBlock> large = LargeBlocks::all().find(block.get())) {
        return ResizeLargeBlock(block, *large, newSize);
    }
    if (newSize >= kLargeBlock) return MoveToLargeBlock(block, block ? HeapBlockSize(block.get()) : 0, newSize);
    uint8_t* const old = block.release();
    void* const resized = std::realloc(old, newSize);
    block.reset(resized ? static_cast<uint8_t*>(resized) : old);
    return resized != nullptr;
}

}  // namespace korvala
