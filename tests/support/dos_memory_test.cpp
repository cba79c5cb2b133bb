/*
 * Checks the DOS-style heap by its free space: blocks are taken and released through dos_getmem
 * and dos_freemem, and dos_largest_block is compared before and after. The heap is shared state,
 * so the fixture resets it ahead of each test. Fatal cases surface as a pc::ProgramExit exception,
 * which exit_code_of turns into a number.
 */
#include "support/dos_memory.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_memory.h"
#include "platform/dos/program.h"
#include "support_fixture.h"

namespace {

class DosMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override { pc::reset_dos_memory(393216); }
};

// Gives -1 when the body returns normally, so a missing exit cannot pass for code 99.
int exit_code_of(void (*body)()) {
    try {
        body();
    } catch (const pc::ProgramExit& e) {
        return e.code;
    }
    return -1;
}

}  // namespace

TEST_F(DosMemoryTest, SizesRoundUpToParagraphs) {
    struct Case {
        std::uint16_t bytes;
        std::uint32_t taken;  // the block's paragraphs and its arena header
    };
    // 17 bytes need two paragraphs, 32 bytes, plus 16 for the header: 48. 65535 bytes come to
    // 65552, more than 16 bits hold, hence the wider type of taken.
    const Case cases[] = {{0, 16}, {1, 32}, {16, 32}, {17, 48}, {65535, 65552}};
    for (const Case& c : cases) {
        std::uint32_t before = dos_largest_block();
        std::uint8_t* block = nullptr;
        dos_getmem(block, c.bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(before - dos_largest_block(), c.taken) << c.bytes;
        dos_freemem(block);
        EXPECT_EQ(block, nullptr);
        EXPECT_EQ(dos_largest_block(), before);
    }
    std::uint8_t* none = nullptr;
    dos_freemem(none);  // nil: nothing to release
}

TEST_F(DosMemoryTest, ExhaustionEndsTheProgramWith99) {
    pc::reset_dos_memory(1024);
    CapturedConsole console;
    EXPECT_EQ(exit_code_of([] {
                  std::uint8_t* block = nullptr;
                  dos_getmem(block, 2000);
              }),
              99);
    EXPECT_EQ(console.text, "dos_getmem: can't allocate 2000 bytes.\r\n");
    EXPECT_EQ(dos_largest_block(), 1024u);  // nothing was taken
}

TEST_F(DosMemoryTest, ReleasingABadBlockEndsTheProgramWith99) {
    CapturedConsole console;
    // Static, because a lambda that captures nothing, as a plain function pointer requires, can
    // still reach it.
    static std::uint8_t* block;
    static std::uint8_t stranger[16];
    EXPECT_EQ(exit_code_of([] {
                  block = stranger;
                  dos_freemem(block);
              }),
              99);
    EXPECT_EQ(exit_code_of([] {
                  dos_getmem(block, 100);
                  block[-16] = 0;  // the arena header in front of it, trashed
                  dos_freemem(block);
              }),
              99);
    EXPECT_EQ(console.text, "dos_freemem: dispose failure\r\ndos_freemem: dispose failure\r\n");
}
