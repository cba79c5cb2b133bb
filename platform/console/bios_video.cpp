/*
 * Carries the interrupt 10h calls over to the screen module, where the cursor and cells live; no
 * state is kept here.
 */
#include "platform/console/bios_video.h"

#include "platform/console/screen.h"

namespace pc {

void int10_set_cursor(std::uint8_t row, std::uint8_t column) {
    set_screen_cursor(row, column);
}

BiosCursor int10_get_cursor() {
    CursorPos pos = screen_cursor();
    return {static_cast<std::uint8_t>(pos.row), static_cast<std::uint8_t>(pos.column)};
}

void int10_scroll_up(std::uint8_t lines, std::uint8_t attr, std::uint8_t top, std::uint8_t left,
                     std::uint8_t bottom, std::uint8_t right) {
    scroll_screen_up(lines, top, left, bottom, right, attr);
}

void int10_write_char_attr(std::uint8_t character, std::uint8_t attr, std::uint16_t count) {
    // Like the BIOS, the copies run on along the row and into the rows below.
    CursorPos pos = screen_cursor();
    // Counting cells across rows lets the copies wrap: with 25 rows, a start at row 24, column 78
    // is cell 1998 of 2000, so a count of 5 writes two.
    int cell = pos.row * ScreenColumns + pos.column;
    int end = screen_rows() * ScreenColumns;
    for (int i = 0; i < count && cell + i < end; ++i) {
        set_screen_cell((cell + i) / ScreenColumns, (cell + i) % ScreenColumns, {character, attr});
    }
}

std::uint8_t int10_char_generator_rows(std::uint8_t /*dl*/) {
    return static_cast<std::uint8_t>(screen_rows() - 1);
}

}  // namespace pc
