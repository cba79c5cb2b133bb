// DOS memory blocks: first fit, coalescing, exhaustion and damaged arenas.
#include "platform/dos/dos_memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/host/scoped_env.h"

namespace {

namespace err = pc::dos_error;

// Sizes and segments count paragraphs of 16 bytes. Each block is preceded by a header of one
// paragraph, so taking n paragraphs uses up n + 1, and the sums in the tests subtract one for each
// block taken.
class DosMemory : public ::testing::Test {
  protected:
    void SetUp() override { pc::reset_dos_memory(100 * 16); }  // 100 paragraphs free
    static std::uint16_t take(std::uint16_t paragraphs) {
        const pc::DosResult r = pc::dos_allocate(paragraphs);
        EXPECT_FALSE(r.failed) << paragraphs << " paragraphs: error " << r.ax;
        return r.ax;
    }
    // Asks for more than a pool can hold, so the call fails without taking anything and bx tells
    // the largest free block. It can therefore be called between the steps of a test.
    static std::uint16_t largest() {
        const pc::DosResult r = pc::dos_allocate(0xFFFF);
        EXPECT_EQ(r.ax, err::NotEnoughMemory);
        return r.bx;
    }
};

TEST_F(DosMemory, FirstFitBlocksFollowTheirArenaHeaders) {
    EXPECT_EQ(largest(), 100);
    const std::uint16_t a = take(10);
    const std::uint16_t b = take(0);  // DOS allows an empty block
    const std::uint16_t c = take(5);
    EXPECT_EQ(b, a + 11);
    EXPECT_EQ(c, b + 1);
    EXPECT_EQ(largest(), 100 - 10 - 0 - 5 - 3);
    std::memset(pc::dos_block_address(a), 0xAA, std::size_t{10} * 16);  // a whole block is usable
    // Ten paragraphs of a, b's header, nothing for b itself and c's header make 12.
    EXPECT_EQ(pc::dos_block_address(c) - pc::dos_block_address(a), 12 * 16);
}

TEST_F(DosMemory, ExhaustionGivesTheLargestFreeBlock) {
    take(40);
    const pc::DosResult r = pc::dos_allocate(60);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.ax, err::NotEnoughMemory);
    // 100 less 40 and one header. Taking exactly 59 then leaves no free paragraph over.
    EXPECT_EQ(r.bx, 59);
    take(59);
    EXPECT_EQ(largest(), 0);
}

TEST_F(DosMemory, FreedBlocksCoalesceWithBothNeighbours) {
    const std::uint16_t a = take(20);
    const std::uint16_t b = take(20);
    const std::uint16_t c = take(20);
    take(10);  // keeps the tail apart
    EXPECT_EQ(largest(), 100 - 70 - 4);
    ASSERT_FALSE(pc::dos_free(a).failed);
    ASSERT_FALSE(pc::dos_free(c).failed);
    // The freed blocks hold 20 each and are kept apart by b, so the tail of 26 is still the
    // largest.
    EXPECT_EQ(largest(), 26);
    ASSERT_FALSE(pc::dos_free(b).failed);
    EXPECT_EQ(largest(), 62);  // three blocks and two of their headers
    EXPECT_EQ(take(62), a);    // the first fit is the start again
}

TEST_F(DosMemory, FreeingWhatIsNoBlockIsInvalidBlock) {
    const std::uint16_t a = take(10);
    const std::uint16_t b = take(10);
    // In turn: inside a, a's header, the two ends of the segment range, and a place in the free
    // space behind b.
    for (std::uint16_t segment : {std::uint16_t(a + 1), std::uint16_t(a - 1), std::uint16_t(0),
                                  std::uint16_t(0xFFFF), std::uint16_t(b + 20)}) {
        SCOPED_TRACE(segment);
        EXPECT_EQ(pc::dos_free(segment).ax, err::InvalidBlock);
    }
    ASSERT_FALSE(pc::dos_free(a).failed);
    EXPECT_EQ(pc::dos_free(a).ax, err::InvalidBlock);  // not twice
    EXPECT_FALSE(pc::dos_free(b).failed);
}

TEST_F(DosMemory, ATrashedArenaIsReported) {
    const std::uint16_t a = take(10);
    const std::uint16_t b = take(10);
    // The first 160 bytes are a's own, the other 4 damage the header that follows.
    std::memset(pc::dos_block_address(a), 0, 10 * 16 + 4);  // runs over b's header
    EXPECT_EQ(pc::dos_free(b).ax, err::ArenaTrashed);
    EXPECT_EQ(pc::dos_allocate(50).ax, err::ArenaTrashed);
    EXPECT_FALSE(pc::dos_free(a).failed);  // the arenas before the damage still free
}

TEST_F(DosMemory, PoolSizeComesFromTheEnvironment) {
    const struct {
        const char* value;
        std::uint32_t bytes;
    } cases[] = {
        {nullptr, 393216}, {"4096", 4096}, {"", 393216}, {"lots", 393216},
        {"12k", 393216},   {"-5", 393216}, {"0", 0},     {"99999999999", 0xFFFFFFFF},
    };
    // Zero is a valid size, text that is no plain number gives the default, and a number too large
    // is held at the 32-bit maximum.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
        ScopedEnv env("PC_DOSMEM",
                      c.value == nullptr ? std::nullopt : std::optional<std::string>(c.value));
        EXPECT_EQ(pc::dos_memory_setting(), c.bytes);
    }
}

TEST_F(DosMemory, PoolsEndBelowTheLastSegment) {
    pc::reset_dos_memory(0xFFFFFFFF);
    const std::uint16_t most = largest();
    EXPECT_EQ(most, 0xFFFF - 0x0801);
    const std::uint16_t all = take(most);
    // Writes the very last byte, to show that the whole size reported is backed by memory.
    pc::dos_block_address(all)[most * 16 - 1] = 1;
    EXPECT_FALSE(pc::dos_free(all).failed);

    pc::reset_dos_memory(0);
    EXPECT_EQ(largest(), 0);
    // Even an empty pool can give out a block of size zero.
    EXPECT_FALSE(pc::dos_free(take(0)).failed);
}

}  // namespace
