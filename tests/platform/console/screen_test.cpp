// The PC screen, BIOS video on it and the BIOS data area.
#include "platform/console/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/console/bios_data.h"
#include "platform/console/bios_video.h"

namespace {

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

// As a terminal takes a new size: the rows stay where they are, and a smaller screen keeps
// the cursor's row, as its last when it would fall off.
TEST(Screen, AResizeKeepsTheRowsAndTheCursorsRow) {
    struct Case {
        int rows;
        int cursor_row;
        int to;
        int top;  // the row of the old screen that is the new first row
        int cursor_row_after;
    };
    const Case cases[] = {
        {20, 5, 25, 0, 5},    // larger: blank rows below
        {25, 10, 20, 0, 10},  // smaller, the cursor's row still on: the bottom rows go
        {25, 22, 20, 3, 19},  // smaller past the cursor's row: scrolled up to keep it
        {25, 24, 1, 24, 0},  {25, 3, 300, 0, 3},  // no more rows than the screen can have
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        pc::init_screen(c.rows);
        for (int r = 0; r < c.rows; ++r)
            pc::set_screen_cell(r, 0, {static_cast<std::uint8_t>('A' + r), 7});
        pc::set_screen_cursor(c.cursor_row, 7);
        const std::uint64_t before = pc::screen_changes();
        pc::resize_screen(c.to);
        EXPECT_GT(pc::screen_changes(), before);
        const int rows = std::min(c.to, pc::MostScreenRows);
        ASSERT_EQ(pc::screen_rows(), rows);
        for (int r = 0; r < rows; ++r) {
            const int old = r + c.top;
            EXPECT_EQ(pc::screen_cell(r, 0).character, old < c.rows ? 'A' + old : ' ') << r;
        }
        EXPECT_EQ(pc::screen_cursor().row, c.cursor_row_after);
        EXPECT_EQ(pc::screen_cursor().column, 7);
    }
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
