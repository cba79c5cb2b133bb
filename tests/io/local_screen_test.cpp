/*
 * Checks the local screen: the window's size, its scrolling, its attributes and the local keys.
 * Text goes in through window_write at a cursor set by bios_goto, and the tests read the screen
 * memory back. WindowBottom follows from the number of rows, while ScrollBottom decides how far
 * down scrolling and clearing reach, which is what keeps a status line below it intact. Columns
 * and rows count from 1 here, but pc::screen_cell takes row and column from 0.
 */
#include "io/local_screen.h"

#include <string>

#include "support/standard_output.h"
#include "support/timing.h"
#include "tests/io/io_fixture.h"

namespace {

using LocalScreenTest = IoTest;

// One machine and what screen_init should make of it. An ovcrt without a value leaves the variable
// unset, which differs from setting it to an empty text.
struct ScreenInitCase {
    int rows;
    std::optional<std::string> ovcrt;
    bool ega_active;
    int window_bottom;
    bool fast_console;
};

TEST_F(LocalScreenTest, ScreenInitSizesTheWindowOnAnEgaOrVgaUnlessOvcrtIsSet) {
    // With an active EGA the window ends two rows above the last, so 43 rows give 41. OVCRT=1
    // holds it at 23 and turns the fast console off, an empty OVCRT changes nothing, and without
    // an active EGA 50 rows still give 23.
    const ScreenInitCase cases[] = {
        {25, std::nullopt, true, 23, true}, {43, std::nullopt, true, 41, true},
        {50, std::nullopt, true, 48, true}, {50, "1", true, 23, false},
        {50, "", true, 48, true},           {50, std::nullopt, false, 23, true},
    };
    for (const ScreenInitCase& c : cases) {
        init_local_screen();
        pc::init_screen(c.rows);
        pc::init_bios_data();
        // Has to come after init_bios_data, which would overwrite the bit, and before screen_init,
        // which goes by it.
        if (!c.ega_active) pc::bios_data_byte(pc::BiosEgaInfo) |= 0x08;
        ScopedEnv ovcrt("OVCRT", c.ovcrt);
        screen_init();
        EXPECT_EQ(WindowBottom, c.window_bottom) << c.rows;
        EXPECT_EQ(ScrollBottom, c.window_bottom + 2) << c.rows;
        EXPECT_EQ(FastConsole, c.fast_console) << c.rows;
    }
}

// The sysop's terminal grows from 20 rows to 25 and back while a question waits.
TEST_F(LocalScreenTest, AResizeMovesTheWindowsBottomAndKeepsTheCursorsRowInTheWindow) {
    pc::init_screen(20);
    screen_init();
    // ScrollBottom now equals WindowBottom, and the resize keeps them equal: both go from 18 to
    // 23.
    set_scroll_bottom(WindowBottom);  // the status line is shown
    bios_goto(1, 4);
    window_write("Name? An");
    screen_resize(25);
    EXPECT_EQ(WindowBottom, 23);
    EXPECT_EQ(ScrollBottom, 23);
    EXPECT_EQ(row_start(4, 8), "Name? An");
    EXPECT_EQ(cursor_col(), 9);
    EXPECT_EQ(cursor_row(), 4);

    bios_goto(1, 20);
    window_write("Age? 4");
    full_screen_scroll();  // the status line is not shown
    // The cursor's row 20 lies below the new bottom of 18, so the content moves up by 2: row 4
    // becomes row 2 and the question ends up on row 18.
    screen_resize(20);
    EXPECT_EQ(WindowBottom, 18);
    EXPECT_EQ(ScrollBottom, 20);
    EXPECT_EQ(row_start(2, 8), "Name? An");  // the window scrolled up by two
    EXPECT_EQ(row_start(18, 6), "Age? 4");
    EXPECT_EQ(cursor_col(), 7);
    EXPECT_EQ(cursor_row(), 18);
}

TEST_F(LocalScreenTest, AtColumn80OfTheScrollBottomTheWindowScrollsAndSparesTheRowsBelow) {
    set_scroll_bottom(23);
    bios_goto(1, 1);
    window_write("top");
    bios_goto(1, 24);
    window_write("status");
    bios_goto(79, 23);
    // Set after "status" is written, so only the two letters and the line scrolled in take this
    // attribute.
    WindowAttr = 0x1E;
    // The a lands in column 79 and the b in column 80, which wraps and scrolls at once. The pair
    // therefore ends up on row 22, with the cursor at the start of an empty row 23.
    window_write("ab");
    EXPECT_EQ(cursor_col(), 1);
    EXPECT_EQ(cursor_row(), 23);
    EXPECT_EQ(row(22).substr(78), "ab");
    EXPECT_EQ(pc::screen_cell(21, 79).attribute, 0x1E);
    EXPECT_EQ(row(23), std::string(80, ' '));  // the new bottom line
    EXPECT_EQ(pc::screen_cell(22, 0).attribute, 0x1E);
    EXPECT_EQ(row_start(24, 6), "status");
    EXPECT_EQ(row_start(1, 3), std::string(3, ' '));  // "top" scrolled away
}

TEST_F(LocalScreenTest, AfterScreenInitReportsGoToTheWindow) {
    screen_init();
    set_scroll_bottom(WindowBottom);
    bios_goto(1, 24);
    window_write("status");
    bios_goto(1, 23);
    // The report starts on the last scrolling row, so its line end pushes it up to row 22.
    write_standard_line(" DOS error [5] on file [X] during [OPEN]");
    EXPECT_EQ(row_start(22, 12), " DOS error [");
    EXPECT_EQ(row_start(24, 6), "status");
    EXPECT_EQ(cursor_row(), 23);
}

TEST_F(LocalScreenTest, ControlCharactersMoveTheCursor) {
    struct Move {
        int column;
        int row;
        std::string text;
        int to_column;
        int to_row;
    };
    // A tab goes to the next multiple of 8, so 8 and 9 both lead to 16, but it stays put in column
    // 80. A backspace stops at column 1, and a line feed keeps the column.
    const Move moves[] = {
        {1, 5, "\t", 8, 5}, {8, 5, "\t", 16, 5}, {9, 5, "\t", 16, 5}, {80, 5, "\t", 80, 5},
        {5, 5, "\b", 4, 5}, {1, 5, "\b", 1, 5},  {40, 5, "\r", 1, 5}, {40, 5, "\n", 40, 6},
        {80, 5, "x", 1, 6}, {3, 5, "xy", 5, 5},
    };
    for (const Move& m : moves) {
        bios_goto(static_cast<std::uint8_t>(m.column), static_cast<std::uint8_t>(m.row));
        window_write(m.text);
        EXPECT_EQ(cursor_col(), m.to_column) << m.column << " " << m.text;
        EXPECT_EQ(cursor_row(), m.to_row) << m.column << " " << m.text;
    }
}

TEST_F(LocalScreenTest, ALineFeedOnTheScrollBottomScrollsOnlyTheWindow) {
    set_scroll_bottom(23);
    bios_goto(1, 2);
    window_write("second");
    bios_goto(1, 25);
    window_write("last");
    bios_goto(10, 23);
    window_write("\n");
    EXPECT_EQ(cursor_row(), 23);
    EXPECT_EQ(cursor_col(), 10);
    EXPECT_EQ(row_start(1, 6), "second");
    EXPECT_EQ(row_start(25, 4), "last");
}

TEST_F(LocalScreenTest, ClearingUsesTheWindowAttribute) {
    bios_goto(1, 3);
    window_write("keep this and cut");
    attr_reverse();
    bios_goto(10, 3);
    clear_to_eol();
    EXPECT_EQ(cursor_col(), 10);
    // Clearing includes the cursor's own column: the nine characters before column 10 stay and 71
    // blanks follow. Only the cleared cells take the reverse attribute 0x70.
    EXPECT_EQ(row(3), "keep this" + std::string(71, ' '));
    EXPECT_EQ(pc::screen_cell(2, 8).attribute, 0x07);
    EXPECT_EQ(pc::screen_cell(2, 9).attribute, 0x70);

    set_scroll_bottom(23);
    bios_goto(1, 24);
    window_write("status");
    attr_blink();
    clear_window();
    EXPECT_EQ(cursor_col(), 1);
    EXPECT_EQ(cursor_row(), 1);
    EXPECT_EQ(row(3), std::string(80, ' '));
    // 0xF0 is the reverse 0x70 with the blink bit 0x80 added.
    EXPECT_EQ(pc::screen_cell(22, 79).attribute, 0xF0);
    EXPECT_EQ(row_start(24, 6), "status");
    attr_bright();
    EXPECT_EQ(WindowAttr, 0x0F);
}

TEST_F(LocalScreenTest, AnExtendedKeyIsZeroThenItsScanCode) {
    press_extended(59);  // F1
    type("a");
    ASSERT_TRUE(local_key_pressed());
    EXPECT_EQ(read_local_key(), 0);
    // The scan code still to be fetched counts as a waiting key; otherwise a caller that polls
    // first would miss the second half.
    EXPECT_TRUE(local_key_pressed());
    EXPECT_EQ(read_local_key(), 59);
    EXPECT_EQ(read_local_key(), 'a');
    EXPECT_FALSE(local_key_pressed());
}

TEST_F(LocalScreenTest, FastWriteGoesPastDosUnlessTheFastConsoleIsOff) {
    // Collects what is written through DOS, so that text put straight on the screen shows up as
    // missing here.
    struct Recorder final : pc::ConsoleDevice {
        std::string written;
        void write(const std::uint8_t* b, std::size_t n) override {
            written.append(reinterpret_cast<const char*>(b), n);
        }
        std::size_t read(std::uint8_t*, std::size_t) override { return 0; }
    } dos_output;
    // The device is a local object, so it must not be used after the test body; TearDown unsets
    // it.
    pc::set_console_device(&dos_output);
    fast_write("fast");
    EXPECT_EQ(dos_output.written, "");
    EXPECT_EQ(row_start(1, 4), "fast");
    FastConsole = false;
    fast_write("slow");
    console_write("out");
    EXPECT_EQ(dos_output.written, "slowout");
}

}  // namespace
