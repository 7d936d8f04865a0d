// How much memory one input makes the code take at most, held against the bytes that it carries, or for a picture
// against its budget. The fuzzers' own allocator refuses large blocks, so there such an input passes unseen; the memory
// check replays the inputs with an allocator that refuses none, and this is what fails them.

#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "image/image_reader.h"
#include "native/native.h"

namespace korvala::native {
namespace {

// What no input may exceed: room for the window, its GL context and a scene, and a few times what the input holds.
constexpr int64_t kFixedAllowance = int64_t{64} << 20;
constexpr int64_t kAllowancePerByte = 64;

std::atomic<int64_t> live{0}, peak{0};
bool pictureAllowed = false;

void OnAllocation(const volatile void*, size_t size) {
    const auto bytes = static_cast<int64_t>(size);
    const int64_t now = live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void OnRelease(const volatile void* block) {
    live.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(block))),
                   std::memory_order_relaxed);
}

[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease);

}  // namespace

MemoryBound::MemoryBound(size_t inputSize)
    : allowed_(kFixedAllowance + kAllowancePerByte * static_cast<int64_t>(inputSize)),
      before_(live.load(std::memory_order_relaxed)) {
    peak.store(before_, std::memory_order_relaxed);
    pictureAllowed = false;
}

void MemoryBound::AllowPicture() {
    pictureAllowed = true;
}

MemoryBound::~MemoryBound() {
    const int64_t taken = peak.load(std::memory_order_relaxed) - before_;
    if (pictureAllowed) allowed_ += static_cast<int64_t>(kImageBudget);
    if (taken <= allowed_) return;
    // The fuzzer may have closed the standard streams, but not the sanitizers' own.
    __sanitizer_report_error_summary(("the input took " + std::to_string(taken) +
                                      " bytes of memory at its peak, more " + "than the " + std::to_string(allowed_) +
                                      " that its size allows")
                                         .c_str());
    std::abort();
}

}  // namespace korvala::native
