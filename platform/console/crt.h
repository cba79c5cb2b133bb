#pragma once
// A CRT-style text layer over the PC screen for programs that draw their own screens:
// an output window of whole rows that clears and scrolls on its own, cursor positioning,
// text output, keys without echo and lines with echo. Rows and columns count from 1.
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// The output window: rows top to bottom, all 80 columns (clamped to the screen); the
// cursor goes to its top left.
void crt_window(int top, int bottom);
// Blanks the window's rows and puts the cursor at its top left.
void crt_clear();
// Moves the cursor to an absolute position; a position outside the window is ignored.
void crt_goto(int column, int row);
// Blanks the cursor's row from the cursor to column 80; the cursor stays.
void crt_clear_to_eol();
// The cursor's absolute position.
struct CrtPosition {
    int column = 1;
    int row = 1;
};
CrtPosition crt_where();
// Writes at the cursor: text reaching column 80 wraps to the window's next row, and
// writing below its last row scrolls the window up. CR, LF, Backspace and BEL act as
// on the console; every other byte is a glyph.
void crt_write(std::string_view text);
// Waits for a key without echo: its character; an extended key gives 0, and its scan
// code comes with the next call.
std::uint8_t crt_read_key();
// A line typed with echo at the cursor (console line editing, 126 characters); Enter
// moves the cursor to the start of the next row.
std::string crt_read_line();
// Waits ms milliseconds; the screen stays live (keys are buffered, a resize redraws).
void crt_delay(int ms);
// Back to the whole screen as the window, the cursor at home and no scan code pending.
void init_crt();

}  // namespace pc
