#include "instance/memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "support/resident.h"

namespace korvala::test {
namespace {

constexpr size_t kMiB = 1 << 20, kPage = 4096;

// Each page of the block holds its own number.
void FillPages(MemoryBlock& block, size_t size) {
    for (size_t page = 0; page < size / kPage; ++page) std::memset(&block[page * kPage], page % 251, kPage);
}

// The first page that does not hold its number, or the page count.
size_t FirstDamagedPage(const MemoryBlock& block, size_t size) {
    std::array<uint8_t, kPage> expected;
    size_t page = 0;
    for (; page < size / kPage; ++page) {
        expected.fill(page % 251);
        if (std::memcmp(&block[page * kPage], expected.data(), kPage) != 0) break;
    }
    return page;
}

// A shrink keeps the block where it is and gives back the pages of its tail: it never holds a second copy, which
// would raise the process's peak while the block is at it.
TEST(Memory, AShrinkingBlockKeepsItsBytesAndGivesTheRestBackToTheSystem) {
    constexpr size_t kLarge = 256 * kMiB, kSlack = 8 * kMiB;
    for (const size_t kept : {kMiB, kLarge / 4 * 3}) {
        SCOPED_TRACE(kept);
        const uint64_t before = ResidentBytes();
        MemoryBlock block = AllocMemory(kLarge);
        ASSERT_TRUE(block);
        FillPages(block, kLarge);
        ASSERT_GT(ResidentBytes(), before + kLarge / 2) << "the measure sees the block";
        ASSERT_LT(PeakResidentBytes(), ResidentBytes() + kSlack) << "the block is at the peak";

        const uint64_t peak = PeakResidentBytes();
        ASSERT_TRUE(ReallocMemory(block, kept));
        EXPECT_LT(PeakResidentBytes(), peak + kSlack);
        EXPECT_LT(ResidentBytes(), before + kept + kSlack);
        EXPECT_EQ(FirstDamagedPage(block, kept), kept / kPage);

        ASSERT_TRUE(ReallocMemory(block, kept + kMiB)) << "and it grows again";
        std::memset(&block[kept], 0, kMiB);
        EXPECT_EQ(FirstDamagedPage(block, kept), kept / kPage);
    }
}

}  // namespace
}  // namespace korvala::test
