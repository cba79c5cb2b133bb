/*
 * Keeps a text screen in memory as one row-by-row array of cells plus a cursor, all in a single
 * shared object. Reads and writes outside the screen are harmless, while cursor positions and
 * scroll windows are clamped to its edges. init_screen sets the height and blanks everything.
 */
#include "platform/screen.h"

#include <algorithm>
#include <vector>

namespace pc {
namespace {

struct Screen {
    int rows = DefaultScreenRows;
    std::vector<Cell> cells = std::vector<Cell>(DefaultScreenRows * ScreenColumns);
    CursorPos cursor;
};

Screen& the_screen() {
    static Screen screen;
    return screen;
}

bool on_screen(int row, int column) {
    return row >= 0 && row < the_screen().rows && column >= 0 && column < ScreenColumns;
}

// Does no bounds check: callers must test on_screen or clamp first.
Cell& cell_at(int row, int column) {
    return the_screen().cells[static_cast<std::size_t>(row * ScreenColumns + column)];
}

}  // namespace

void init_screen(int rows) {
    Screen& s = the_screen();
    // At least one row keeps the cursor's upper limit from falling below zero.
    s.rows = std::clamp(rows, 1, 255);
    s.cells.assign(static_cast<std::size_t>(s.rows * ScreenColumns), Cell{});
    s.cursor = {};
}

int screen_rows() {
    return the_screen().rows;
}

Cell screen_cell(int row, int column) {
    return on_screen(row, column) ? cell_at(row, column) : Cell{};
}

void set_screen_cell(int row, int column, Cell cell) {
    if (on_screen(row, column)) cell_at(row, column) = cell;
}

CursorPos screen_cursor() {
    return the_screen().cursor;
}

void set_screen_cursor(int row, int column) {
    the_screen().cursor = {std::clamp(row, 0, the_screen().rows - 1),
                           std::clamp(column, 0, ScreenColumns - 1)};
}

void scroll_screen_up(int lines, int top, int left, int bottom, int right, std::uint8_t attr) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, the_screen().rows - 1);
    right = std::min(right, ScreenColumns - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    // Zero, negative or too many lines blank the whole window.
    if (lines <= 0 || lines > height) lines = height;
    // Going from the top down reads each source row before it is overwritten. With rows 0 to 4 and
    // lines = 2, rows 0 to 2 take rows 2 to 4, and rows 3 and 4 become blanks in attr.
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            int from = row + lines;
            cell_at(row, column) = from <= bottom ? cell_at(from, column) : Cell{' ', attr};
        }
    }
}

std::string screen_row_text(int row) {
    std::string text;
    for (int column = 0; column < ScreenColumns; ++column) {
        text += static_cast<char>(screen_cell(row, column).character);
    }
    return text;
}

}  // namespace pc
