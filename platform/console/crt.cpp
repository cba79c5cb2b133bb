/*
 * Text output and key input for a window of rows, built on the BIOS video and keyboard calls.
 * Output passes byte by byte through put, which reads the BIOS cursor, draws or moves, and stores
 * the cursor back, so no second copy of the position is kept here. The shared state holds the
 * window, in rows counted from 1, and a pending scan code; the BIOS calls count from 0. Until
 * init_crt or crt_window runs, the window has the default number of rows.
 */
#include "platform/console/crt.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/console/bios_video.h"
#include "platform/console/console_line.h"
#include "platform/console/host_terminal_drawing.h"
#include "platform/console/keyboard.h"
#include "platform/console/screen.h"
#include "platform/machine/multitasker.h"

namespace pc {
namespace {

struct Crt {
    int top = 1;
    int bottom = DefaultScreenRows;
    std::optional<std::uint8_t> pending_scan;
};

Crt& crt() {
    static Crt c;
    return c;
}

void scroll_window() {
    int last = ScreenColumns - 1;
    int top = crt().top - 1;
    int bottom = crt().bottom - 1;
    int10_scroll_up(1, NormalAttribute, static_cast<std::uint8_t>(top), 0,
                    static_cast<std::uint8_t>(bottom), static_cast<std::uint8_t>(last));
}

void next_row(BiosCursor& pos) {
    // The row counts from 0 and bottom from 1: with bottom 25, row 23 moves to 24, while row 24
    // scrolls and stays.
    if (pos.row + 1 >= crt().bottom) {
        scroll_window();
    } else {
        ++pos.row;
    }
}

void put(std::uint8_t c) {
    BiosCursor pos = int10_get_cursor();
    switch (c) {
        case 7:
            host_terminal_beep();
            return;
        case 8:
            if (pos.column > 0) --pos.column;
            break;
        case 10:
            next_row(pos);
            break;
        case 13:
            pos.column = 0;
            break;
        default:
            int10_write_char_attr(c, NormalAttribute, 1);
            // The wrap comes at once, so a glyph in the window's last cell already scrolls it.
            if (++pos.column == ScreenColumns) {
                pos.column = 0;
                next_row(pos);
            }
    }
    int10_set_cursor(pos.row, pos.column);
}

void echo(std::string_view text) {
    crt_write(text);
}

}  // namespace

void crt_window(int top, int bottom) {
    int rows = screen_rows();
    top = std::clamp(top, 1, rows);
    crt().top = top;
    // Uses the clamped top, so the window keeps at least one row: 30 to 10 on 25 rows becomes 25
    // to 25.
    crt().bottom = std::clamp(bottom, top, rows);
    int10_set_cursor(static_cast<std::uint8_t>(top - 1), 0);
}

void crt_clear() {
    // A count of 0 blanks the whole area instead of scrolling it.
    int10_scroll_up(0, NormalAttribute, static_cast<std::uint8_t>(crt().top - 1), 0,
                    static_cast<std::uint8_t>(crt().bottom - 1), ScreenColumns - 1);
    int10_set_cursor(static_cast<std::uint8_t>(crt().top - 1), 0);
}

void crt_goto(int column, int row) {
    if (column < 1 || column > ScreenColumns || row < crt().top || row > crt().bottom) return;
    int10_set_cursor(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1));
}

void crt_clear_to_eol() {
    BiosCursor pos = int10_get_cursor();
    int10_write_char_attr(' ', NormalAttribute,
                          static_cast<std::uint16_t>(ScreenColumns - pos.column));
}

CrtPosition crt_where() {
    BiosCursor pos = int10_get_cursor();
    return {pos.column + 1, pos.row + 1};
}

void crt_write(std::string_view text) {
    for (char c : text) put(static_cast<std::uint8_t>(c));
}

std::uint8_t crt_read_key() {
    if (auto scan = crt().pending_scan) {
        crt().pending_scan.reset();
        return *scan;
    }
    std::uint16_t key = int16_read_key();
    auto character = static_cast<std::uint8_t>(key & 0xFF);
    // F1 arrives as 3B00h: this call returns 0, the next 3Bh without waiting.
    if (character == 0) crt().pending_scan = static_cast<std::uint8_t>(key >> 8);
    return character;
}

std::string crt_read_line() {
    std::string line = edit_console_line(ConsoleLineLength, echo);
    crt_write("\r\n");
    return line;
}

void crt_delay(int ms) {
    using Clock = std::chrono::steady_clock;
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        // The count is cut to whole milliseconds, so 0.4 ms left asks for 1, not 0. A rest may end
        // early on input, hence the loop.
        rest(static_cast<int>(left.count()) + 1);
    }
}

void init_crt() {
    crt() = Crt{};
    crt().bottom = screen_rows();
    int10_set_cursor(0, 0);
}

}  // namespace pc
