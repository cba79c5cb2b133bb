// The ANSI console driver: bytes in, cells and cursor out.
#include "platform/console/ansi_console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/screen.h"
#include "platform/dos/console_device.h"
#include "platform/dos/dos_files.h"

namespace {

// Feeds byte strings to the ANSI console driver, then compares one screen cell and the cursor with
// what a PC would show. An AnsiCase row carries the input and the expected result; its positions
// count from 0, while the sequences inside the bytes count from 1. The fixture sets up the screen
// and the driver before each row, so rows do not depend on one another. Two further tests reach
// the same driver through the DOS console device and the fast output call.
struct AnsiCase {
    const char* name;
    std::string bytes;
    int row;  // a cell to look at, from 0
    int column;
    char character;
    std::uint8_t attribute;
    int cursor_row;
    int cursor_column;
};

// googletest finds this by argument-dependent lookup, so a failure shows the case's name instead
// of raw escape bytes.
void PrintTo(const AnsiCase& c, std::ostream* os) {
    *os << c.name;
}

class AnsiDriver : public ::testing::TestWithParam<AnsiCase> {
  protected:
    void SetUp() override {
        pc::init_screen(25);
        pc::init_ansi_console();
    }
};

TEST_P(AnsiDriver, WritesCellsAndMovesTheCursor) {
    const AnsiCase& c = GetParam();
    pc::ansi_console_write(c.bytes);
    pc::Cell cell = pc::screen_cell(c.row, c.column);
    EXPECT_EQ(cell.character, static_cast<std::uint8_t>(c.character));
    EXPECT_EQ(cell.attribute, c.attribute);
    EXPECT_EQ(pc::screen_cursor().row, c.cursor_row);
    EXPECT_EQ(pc::screen_cursor().column, c.cursor_column);
}

const std::string E = "\x1b[";

// Attributes hold the background in the high four bits and the foreground in the low: blue 1
// behind red 4 gives 0x14, cyan 3 plus 8 for bright gives 0x0B, and blink adds 0x80 to 0x07. A
// missing count means one, so 2 down, 5 right and a bare D end at row 2, column 4. A line feed
// keeps the column, which is why "last\n" leaves the cursor at column 4.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AnsiDriver,
    ::testing::Values(
        AnsiCase{"plain_text", "ab", 0, 1, 'b', 0x07, 0, 2},
        AnsiCase{"position_is_one_based", E + "5;10Hx", 4, 9, 'x', 0x07, 4, 10},
        AnsiCase{"f_positions_too_defaults_home", "zz" + E + "fy", 0, 0, 'y', 0x07, 0, 1},
        AnsiCase{"position_clamped", E + "99;99H", 0, 0, ' ', 0x07, 24, 79},
        AnsiCase{"up_stops_at_row_one", E + "3;3H" + E + "9A", 0, 0, ' ', 0x07, 0, 2},
        AnsiCase{"down_right_left", E + "2B" + E + "5C" + E + "D", 0, 0, ' ', 0x07, 2, 4},
        AnsiCase{"clear_screen_homes", "abc" + E + "2J", 0, 1, ' ', 0x07, 0, 0},
        AnsiCase{"clear_to_eol_keeps_cursor", "abcd\x1b[1;2H" + E + "K", 0, 3, ' ', 0x07, 0, 1},
        AnsiCase{"clear_to_eol_keeps_left", "abcd\x1b[1;2H" + E + "K", 0, 0, 'a', 0x07, 0, 1},
        // ANSI red (1) is PC red (4); ANSI blue (4) is PC blue (1).
        AnsiCase{"red_on_blue", E + "31;44mr", 0, 0, 'r', 0x14, 0, 1},
        AnsiCase{"bright_cyan", E + "1;36mc", 0, 0, 'c', 0x0B, 0, 1},
        AnsiCase{"blink_and_reset", E + "5mb" + E + "0mn", 0, 1, 'n', 0x07, 0, 2},
        AnsiCase{"blink_bit", E + "5mb", 0, 0, 'b', 0x87, 0, 1},
        AnsiCase{"empty_sgr_resets", E + "1;31m" + E + "mn", 0, 0, 'n', 0x07, 0, 1},
        AnsiCase{"reverse", E + "7mv", 0, 0, 'v', 0x70, 0, 1},
        AnsiCase{"save_restore", E + "s" + E + "9;9H" + E + "ux", 0, 0, 'x', 0x07, 0, 1},
        AnsiCase{"unknown_sequence_swallowed", E + "?25lq", 0, 0, 'q', 0x07, 0, 1},
        AnsiCase{"cr_lf_tab", "ab\r\n\tx", 1, 8, 'x', 0x07, 1, 9},
        AnsiCase{"backspace_stops_at_column_one", "\b\bx", 0, 0, 'x', 0x07, 0, 1},
        AnsiCase{"control_glyph", std::string("\x01", 1), 0, 0, '\x01', 0x07, 0, 1},
        AnsiCase{"wraps_at_80", std::string(80, '-') + "w", 1, 0, 'w', 0x07, 1, 1},
        AnsiCase{"scrolls_at_bottom", "top" + E + "25;1Hlast\n", 23, 0, 'l', 0x07, 24, 4},
        AnsiCase{"scroll_moves_top_out", "top" + E + "25;1H\n", 0, 0, ' ', 0x07, 24, 0},
        AnsiCase{"last_cell_scrolls", E + "25;80Hz", 23, 79, 'z', 0x07, 24, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnsiConsoleDevice, DosConsoleOutputGoesThroughTheDriver) {
    pc::init_screen(25);
    pc::init_ansi_console();
    pc::install_ansi_console();
    const std::string text = "\x1b[3;4HDOS";
    pc::console_device().write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // The installed device would outlive this test, so it is taken out before the checks.
    pc::set_console_device(nullptr);
    EXPECT_EQ(pc::screen_row_text(2).substr(3, 3), "DOS");
}

TEST(AnsiConsoleDevice, SequenceSplitAcrossWritesStillActs) {
    pc::init_screen(25);
    pc::init_ansi_console();
    // The split falls inside a number: "1" and "0" must join to 10, and the final H arrives by
    // another call, so parser state has to survive between both entry points.
    pc::ansi_console_write("\x1b[1");
    pc::ansi_console_write("0;20");
    pc::int29_fast_output('H');
    pc::int29_fast_output('!');
    EXPECT_EQ(pc::screen_cell(9, 19).character, '!');
}

}  // namespace
