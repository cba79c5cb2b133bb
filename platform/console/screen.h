#pragma once
// The PC text screen: 80 columns of (CP437 character, attribute) cells and a cursor.
// Rows follow the host terminal (25 when there is none). Rows and columns count from 0
// here, as the BIOS counts them.
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

constexpr int ScreenColumns = 80;
constexpr int DefaultScreenRows = 25;
constexpr int MostScreenRows = 255;
constexpr std::uint8_t NormalAttribute = 0x07;  // light grey on black

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = NormalAttribute;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct CursorPos {
    int row = 0;
    int column = 0;
};

// Blanks every cell, homes the cursor and sizes the screen (rows clamped to 1..255).
void init_screen(int rows);
int screen_rows();
// Gives the screen another number of rows (clamped as above), as a terminal takes a new
// size: the rows stay where they are, new ones come blank at the bottom, and a smaller
// screen that would leave the cursor's row off scrolls up just enough to keep it, as its
// last row.
void resize_screen(int rows);

// Cells outside the screen read as a blank and ignore writes.
Cell screen_cell(int row, int column);
void set_screen_cell(int row, int column, Cell cell);

// Characters into one row from column on, all with the attribute; what would pass the
// row's end is left out.
void set_screen_text(int row, int column, std::string_view characters, std::uint8_t attribute);

CursorPos screen_cursor();
void set_screen_cursor(int row, int column);  // clamped to the screen

// Moves rows top..bottom, columns left..right up by lines (0 or more than the height
// clears the block); the rows that come free are blanks of attr.
void scroll_screen_up(int lines, int top, int left, int bottom, int right, std::uint8_t attr);

// Goes up with every change of a cell, the cursor or the size, so that a renderer sees at
// once whether there is anything new to draw.
std::uint64_t screen_changes();

// The characters of one row as CP437 bytes, trailing blanks kept (for tests).
std::string screen_row_text(int row);

}  // namespace pc
