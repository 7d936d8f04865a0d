#include "instance/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "support/resident.h"

namespace korvala::test {
namespace {

TEST(Memory, AShrinkingBlockKeepsItsBytesAndGivesTheRestBackToTheSystem) {
    constexpr size_t kLarge = 256 << 20, kSmall = 1 << 20;
    const uint64_t before = ResidentBytes();
    MemoryBlock block = AllocMemory(kLarge);
    ASSERT_TRUE(block);
    std::memset(block.get(), 1, kLarge);
    std::iota(block.get(), block.get() + kSmall, uint8_t{0});
    ASSERT_GT(ResidentBytes(), before + kLarge / 2) << "the measure sees the block";

    ASSERT_TRUE(ReallocMemory(block, kSmall));
    EXPECT_LT(ResidentBytes(), before + kLarge / 8);
    for (size_t at = 0; at < kSmall; ++at) ASSERT_EQ(block[at], static_cast<uint8_t>(at)) << at;

    ASSERT_TRUE(ReallocMemory(block, 2 * kSmall)) << "and it grows again";
    EXPECT_EQ(block[kSmall - 1], static_cast<uint8_t>(kSmall - 1));
}

}  // namespace
}  // namespace korvala::test
