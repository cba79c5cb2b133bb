// The setup program's input primitives, fed from the keyboard buffer.
#include "setup/setup_input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/crt.h"
#include "platform/console/keyboard.h"
#include "platform/console/screen.h"

namespace {

class SetupInput : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::init_screen(25);
        pc::init_keyboard();
        pc::init_crt();
    }
    static void type(const std::string& keys) {
        for (char c : keys) pc::push_key({static_cast<std::uint8_t>(c), 0});
    }
    static std::string row(int r) {
        std::string text = pc::screen_row_text(r - 1);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
};

TEST_F(SetupInput, ReadKeyPassesOverExtendedKeysWhole) {
    // Right arrow's scan code is 77, an "M": it must not come through as one.
    pc::push_key({0, 77});
    pc::push_key({0, 21});  // Alt-Y
    type("q");
    EXPECT_EQ(read_key(), 'q');
}

TEST_F(SetupInput, ReadLineKeepsTheFirstMaxCharacters) {
    type(std::string(45, 'x') + "\r");
    EXPECT_EQ(read_line(40), std::string(40, 'x'));
    type("ab\r");
    EXPECT_EQ(read_line(40), "ab");
}

TEST_F(SetupInput, WholeNumberTakesTheFirstWordAfterBlanksAndEmptyLines) {
    pc::crt_window(18, 25);
    pc::crt_goto(21, 21);
    type("\r   \r  -42 and more\r");
    EXPECT_EQ(read_whole_number(), -42);
    EXPECT_EQ(row(23), "  -42 and more");  // typed on, on the following rows
}

TEST_F(SetupInput, NotANumberIsAskedAgainOnTheSameRow) {
    pc::crt_window(18, 25);
    pc::crt_goto(1, 21);
    pc::crt_write("prompt ");
    type("12x\r");
    type("300\r");
    EXPECT_EQ(read_whole_number(), 300);
    EXPECT_EQ(row(21), "prompt 300");
    EXPECT_EQ(row(22), "");
}

TEST_F(SetupInput, AskedAgainAfterTheWindowScrolled) {
    pc::crt_window(18, 25);
    pc::crt_goto(1, 25);
    pc::crt_write("last ");
    type("zz\r7\r");  // Enter on the last row scrolls the window up one row
    EXPECT_EQ(read_whole_number(), 7);
    EXPECT_EQ(row(24), "last 7");
    EXPECT_EQ(row(25), "");
}

TEST_F(SetupInput, AmountIsAskedAgainUntilItIsAReal) {
    type("1,5\r1e99\r1.5e6\r");
    EXPECT_EQ(working_to_double(read_amount()), 1500000.0);
}

}  // namespace
