// The CRT layer on the PC screen: windows, wrap, scroll, keys, lines.
#include "platform/console/crt.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/keyboard.h"
#include "platform/console/screen.h"

namespace {

// Drives the CRT layer on a fresh 25-row screen and checks the cells, the cursor and the keys or
// lines read back. Each test starts with screen, keyboard and CRT set up anew, queues any keys
// before it reads, and looks at the result through row(). CRT positions count from 1 here, while
// the screen calls beneath count from 0.
class Crt : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::init_screen(25);
        pc::init_keyboard();
        pc::init_crt();
    }
    static std::string row(int r) {  // from 1, trailing blanks dropped
        // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is
        // erased.
        std::string text = pc::screen_row_text(r - 1);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    static void type(const std::string& keys) {
        for (char c : keys) pc::push_key({static_cast<std::uint8_t>(c), 0});
    }
};

TEST_F(Crt, ClearingAWindowBlanksOnlyItsRows) {
    for (int r = 1; r <= 25; ++r) {
        pc::crt_goto(1, r);
        pc::crt_write("row");
    }
    pc::crt_window(10, 12);
    pc::crt_clear();
    EXPECT_EQ(row(9), "row");
    EXPECT_EQ(row(10), "");
    EXPECT_EQ(row(12), "");
    EXPECT_EQ(row(13), "row");
    EXPECT_EQ(pc::crt_where().row, 10);
    EXPECT_EQ(pc::crt_where().column, 1);
}

TEST_F(Crt, PositionsAreAbsoluteAndOutsideTheWindowIgnored) {
    pc::crt_window(18, 25);
    pc::crt_goto(30, 23);
    EXPECT_EQ(pc::crt_where().column, 30);
    EXPECT_EQ(pc::crt_where().row, 23);
    pc::crt_goto(5, 10);
    EXPECT_EQ(pc::crt_where().row, 23);
}

TEST_F(Crt, TextWrapsWithinTheWindowAndScrollsIt) {
    pc::crt_goto(1, 5);
    pc::crt_write("above");
    pc::crt_window(11, 12);
    pc::crt_goto(75, 12);
    pc::crt_write("1234567890");  // past column 80 on the last row: the window scrolls
    // Columns 75 to 80 take "123456"; the wrap scrolls that row up to 11 and "7890" starts row 12.
    EXPECT_EQ(row(11), std::string(74, ' ') + "123456");
    EXPECT_EQ(row(12), "7890");
    EXPECT_EQ(row(5), "above");
    EXPECT_EQ(row(13), "");
}

TEST_F(Crt, ControlBytesActAndOthersAreGlyphs) {
    pc::crt_goto(1, 1);
    // Backspace only moves, so c replaces b; after the return, 0x01 replaces a. The line feed
    // keeps column 2, where 0x7F lands.
    pc::crt_write(std::string("ab\bc\r\x01\n\x7f", 8));
    EXPECT_EQ(row(1),
              "\x01"
              "c");
    EXPECT_EQ(pc::screen_cell(1, 1).character, 0x7F);
}

TEST_F(Crt, ClearToEndOfLineKeepsTheCursor) {
    pc::crt_write("abcdef");
    pc::crt_goto(3, 1);
    pc::crt_clear_to_eol();
    EXPECT_EQ(row(1), "ab");
    EXPECT_EQ(pc::crt_where().column, 3);
}

TEST_F(Crt, ExtendedKeyIsZeroThenItsScanCode) {
    pc::push_key({0, 59});
    pc::push_key({'y', 21});
    EXPECT_EQ(pc::crt_read_key(), 0);
    EXPECT_EQ(pc::crt_read_key(), 59);
    EXPECT_EQ(pc::crt_read_key(), 'y');
}

TEST_F(Crt, LineEditingBackspaceEscAndTheLimit) {
    pc::crt_goto(1, 3);
    type(
        "abx\bc\x1b"
        "de\x01");
    // An extended key reads as 0 and then 72, which is also 'H'; the line reader must drop both
    // halves.
    pc::push_key({0, 72});
    type("f\r");
    EXPECT_EQ(pc::crt_read_line(), "def");
    EXPECT_EQ(row(3), "def");
    EXPECT_EQ(pc::crt_where().row, 4);
    EXPECT_EQ(pc::crt_where().column, 1);

    // The line takes 126 characters and drops the rest, so one backspace leaves 125.
    type(std::string(130, 'z') + "\b\r");
    EXPECT_EQ(pc::crt_read_line(), std::string(125, 'z'));
}

TEST_F(Crt, HighBytesArePrintableCharacters) {
    type("\xe9\x7f\r");
    EXPECT_EQ(pc::crt_read_line(), "\xe9");
}

}  // namespace
