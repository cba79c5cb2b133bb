/*
 * Holds the text screen as one array of cells, row after row, with a cursor, a row count and a
 * change counter, in a single global that all the functions here share. Positions are checked or
 * clamped against the current row count before a cell is touched. Setting cells or the cursor
 * raises the counter only when something differs, while init_screen and a scroll of a block that
 * is not empty raise it regardless.
 */
#include "platform/console/screen.h"

#include <algorithm>
#include <vector>

namespace pc {
namespace {

// cells must hold rows * ScreenColumns entries at all times: on_screen checks against rows alone,
// and cell_at checks nothing.
struct Screen {
    int rows = DefaultScreenRows;
    std::vector<Cell> cells = std::vector<Cell>(std::size_t{DefaultScreenRows} * ScreenColumns);
    CursorPos cursor;
    std::uint64_t changes = 0;
};

// At namespace scope, not in a function: every cell access would test a guard otherwise.
// Nothing touches the screen before main.
Screen screen_state;

Screen& the_screen() {
    return screen_state;
}

bool on_screen(int row, int column) {
    return row >= 0 && row < the_screen().rows && column >= 0 && column < ScreenColumns;
}

Cell& cell_at(int row, int column) {
    return the_screen().cells[static_cast<std::size_t>(row) * ScreenColumns + column];
}

int rows_within_limits(int rows) {
    return std::clamp(rows, 1, MostScreenRows);
}

}  // namespace

void init_screen(int rows) {
    Screen& s = the_screen();
    s.rows = rows_within_limits(rows);
    s.cells.assign(static_cast<std::size_t>(s.rows) * ScreenColumns, Cell{});
    s.cursor = {};
    ++s.changes;
}

int screen_rows() {
    return the_screen().rows;
}

void resize_screen(int rows) {
    Screen& s = the_screen();
    rows = rows_within_limits(rows);
    if (rows == s.rows) return;
    // Rows to drop at the top so that the cursor ends up in the last row: with the cursor in row
    // 20 and 10 rows wanted, 20 - 9 = 11 are lost.
    const int lost = std::max(0, s.cursor.row - (rows - 1));
    std::vector<Cell> cells(static_cast<std::size_t>(rows) * ScreenColumns);
    // Going from 25 rows to 10 with 11 lost copies min(10, 14) = 10 rows. Growing to 30 copies all
    // 25 and leaves 5 blank ones below.
    const auto kept = static_cast<std::size_t>(std::min(rows, s.rows - lost)) * ScreenColumns;
    std::copy_n(s.cells.begin() + static_cast<std::ptrdiff_t>(lost) * ScreenColumns, kept,
                cells.begin());
    s.cells = std::move(cells);
    s.rows = rows;
    s.cursor.row -= lost;
    ++s.changes;
}

Cell screen_cell(int row, int column) {
    return on_screen(row, column) ? cell_at(row, column) : Cell{};
}

void set_screen_cell(int row, int column, Cell cell) {
    if (!on_screen(row, column)) return;
    Cell& at = cell_at(row, column);
    if (at == cell) return;
    at = cell;
    ++the_screen().changes;
}

void set_screen_text(int row, int column, std::string_view characters, std::uint8_t attribute) {
    if (!on_screen(row, column)) return;
    // The cells of the next row follow directly, so longer text would run into it: from column 78
    // on, 2 characters fit.
    const std::size_t count =
        std::min(characters.size(), static_cast<std::size_t>(ScreenColumns - column));
    bool changed = false;
    Cell* at = &cell_at(row, column);
    for (std::size_t i = 0; i < count; ++i) {
        const Cell cell{static_cast<std::uint8_t>(characters[i]), attribute};
        changed = changed || at[i] != cell;
        at[i] = cell;
    }
    // One step for the whole text, however many cells changed.
    if (changed) ++the_screen().changes;
}

CursorPos screen_cursor() {
    return the_screen().cursor;
}

void set_screen_cursor(int row, int column) {
    Screen& s = the_screen();
    const CursorPos to{std::clamp(row, 0, s.rows - 1), std::clamp(column, 0, ScreenColumns - 1)};
    if (to.row == s.cursor.row && to.column == s.cursor.column) return;
    s.cursor = to;
    ++s.changes;
}

void scroll_screen_up(int lines, int top, int left, int bottom, int right, std::uint8_t attr) {
    Screen& s = the_screen();
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, s.rows - 1);
    right = std::min(right, ScreenColumns - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    // With lines equal to height the copying loop does not run and the filling loop starts at top,
    // which clears the block.
    if (lines <= 0 || lines > height) lines = height;
    ++s.changes;
    // Whole row pieces at a time: long output scrolls once a line.
    const int width = right - left + 1;
    auto piece = [&](int row) {
        return s.cells.begin() + static_cast<std::ptrdiff_t>(row) * ScreenColumns + left;
    };
    // Goes from the top down so that each row is read before it is overwritten. For rows 0 to 24
    // and 1 line, 24 rows move and row 24 is then filled with blanks.
    for (int row = top; row + lines <= bottom; ++row) {
        std::copy_n(piece(row + lines), width, piece(row));
    }
    for (int row = bottom - lines + 1; row <= bottom; ++row) {
        std::fill_n(piece(row), width, Cell{' ', attr});
    }
}

std::uint64_t screen_changes() {
    return the_screen().changes;
}

// A row off the screen gives 80 blanks, since screen_cell reads as a blank there.
std::string screen_row_text(int row) {
    std::string text;
    for (int column = 0; column < ScreenColumns; ++column) {
        text += static_cast<char>(screen_cell(row, column).character);
    }
    return text;
}

}  // namespace pc
