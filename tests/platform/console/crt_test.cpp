// The PC screen through BIOS video and the CRT layer: windows, wrap, scroll, keys, lines.
#include "platform/console/crt.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/bios_data.h"
#include "platform/console/bios_video.h"
#include "platform/console/keyboard.h"
#include "platform/console/screen.h"

namespace {

class Crt : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::init_screen(25);
        pc::init_keyboard();
        pc::init_crt();
    }
    static std::string row(int r) {  // from 1, trailing blanks dropped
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
    EXPECT_EQ(row(11), std::string(74, ' ') + "123456");
    EXPECT_EQ(row(12), "7890");
    EXPECT_EQ(row(5), "above");
    EXPECT_EQ(row(13), "");
}

TEST_F(Crt, ControlBytesActAndOthersAreGlyphs) {
    pc::crt_goto(1, 1);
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
    pc::push_key({0, 72});
    type("f\r");
    EXPECT_EQ(pc::crt_read_line(), "def");
    EXPECT_EQ(row(3), "def");
    EXPECT_EQ(pc::crt_where().row, 4);
    EXPECT_EQ(pc::crt_where().column, 1);

    type(std::string(130, 'z') + "\b\r");
    EXPECT_EQ(pc::crt_read_line(), std::string(125, 'z'));
}

TEST_F(Crt, HighBytesArePrintableCharacters) {
    type("\xe9\x7f\r");
    EXPECT_EQ(pc::crt_read_line(), "\xe9");
}

TEST(BiosVideo, WriteCharAttrRepeatsWithoutMovingTheCursor) {
    pc::init_screen(25);
    pc::int10_set_cursor(2, 78);
    pc::int10_write_char_attr('#', 0x1E, 3);
    EXPECT_EQ(pc::screen_cell(2, 79), (pc::Cell{'#', 0x1E}));
    EXPECT_EQ(pc::screen_cell(3, 0), (pc::Cell{'#', 0x1E}));
    EXPECT_EQ(pc::int10_get_cursor().row, 2);
    EXPECT_EQ(pc::int10_get_cursor().column, 78);
}

TEST(BiosVideo, ScrollUpByLinesAndClear) {
    pc::init_screen(25);
    for (int r = 0; r < 4; ++r) pc::set_screen_cell(r, 0, {static_cast<std::uint8_t>('a' + r), 7});
    pc::int10_scroll_up(1, 0x70, 0, 0, 2, 79);
    EXPECT_EQ(pc::screen_cell(0, 0).character, 'b');
    EXPECT_EQ(pc::screen_cell(2, 0), (pc::Cell{' ', 0x70}));
    EXPECT_EQ(pc::screen_cell(3, 0).character, 'd');
    pc::int10_scroll_up(0, 0x07, 0, 0, 24, 79);
    EXPECT_EQ(pc::screen_cell(3, 0).character, ' ');
}

TEST(BiosVideo, ScrollingABlockLeavesTheCellsBesideIt) {
    pc::init_screen(25);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 80; ++c)
            pc::set_screen_cell(r, c, {static_cast<std::uint8_t>('a' + r), 7});
    }
    pc::int10_scroll_up(2, 0x1F, 1, 10, 4, 12);
    EXPECT_EQ(pc::screen_row_text(1).substr(9, 5), "bdddb");
    EXPECT_EQ(pc::screen_row_text(2).substr(9, 5), "ceeec");
    EXPECT_EQ(pc::screen_row_text(3).substr(9, 5), "d   d");
    EXPECT_EQ(pc::screen_cell(4, 12), (pc::Cell{' ', 0x1F}));
    EXPECT_EQ(pc::screen_row_text(0), std::string(80, 'a'));
    EXPECT_EQ(pc::screen_cell(4, 13).character, 'e');
}

// A renderer skips its work while the count stands still, so every visible change counts.
TEST(Screen, EveryChangeCountsAndANoChangeDoesNot) {
    const std::pair<const char*, void (*)()> changes[] = {
        {"cell",
         [] {
             pc::set_screen_cell(0, 0, {'x', 7});
         }},
        {"attribute",
         [] {
             pc::set_screen_cell(0, 0, {' ', 0x70});
         }},
        {"cursor", [] { pc::set_screen_cursor(3, 4); }},
        {"scroll", [] { pc::scroll_screen_up(1, 0, 0, 24, 79, 7); }},
        {"size", [] { pc::init_screen(50); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        pc::init_screen(25);
        const std::uint64_t before = pc::screen_changes();
        change();
        EXPECT_GT(pc::screen_changes(), before);
    }
    pc::init_screen(25);
    const std::uint64_t before = pc::screen_changes();
    pc::set_screen_cell(0, 0, {' ', 7});
    pc::set_screen_cursor(0, 0);
    pc::set_screen_cell(30, 0, {'x', 7});  // off the screen
    EXPECT_EQ(pc::screen_changes(), before);
}

TEST(BiosVideo, CharacterGeneratorRowsFollowTheScreen) {
    for (int rows : {25, 43, 50}) {
        pc::init_screen(rows);
        EXPECT_EQ(pc::int10_char_generator_rows(24), rows - 1);
    }
}

TEST(BiosData, SerialTableAndVga) {
    pc::init_bios_data();
    EXPECT_EQ(pc::bios_data_word(0), 0x3F8);
    EXPECT_EQ(pc::bios_data_word(2), 0x2F8);
    EXPECT_EQ(pc::bios_data_word(4), 0x3E8);
    EXPECT_EQ(pc::bios_data_byte(pc::BiosEgaInfo) & 0x08, 0);
}

}  // namespace
