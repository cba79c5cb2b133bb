/*
 * Runs the sysop's console on two paths: window_write paints through BIOS video and scrolls only
 * down to ScrollBottom, while console_write and fast_write hand their text to DOS. screen_init
 * fixes the window's size and then binds standard output to window_write; init_local_screen resets
 * both, so it belongs before it. The cursor is read back from the BIOS instead of being stored
 * here, and writing, clearing and scrolling share WindowAttr and ScrollBottom. On the keyboard
 * side an extended key is split over two reads by a pending scan code.
 */
#include "io/local_screen.h"

#include <algorithm>

#include "platform/console/ansi_console.h"
#include "platform/console/bios_data.h"
#include "platform/console/bios_video.h"
#include "platform/console/keyboard.h"
#include "platform/console/screen.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/program.h"
#include "platform/host/environment.h"
#include "support/standard_output.h"
#include "support/timing.h"

std::uint8_t WindowBottom = 23;
std::uint8_t ScrollBottom = 25;
std::uint8_t WindowAttr = 0x07;
bool StatusLineShown = false;

namespace {

constexpr std::uint8_t Columns = 80;
constexpr std::uint8_t EgaInactive = 0x08;  // bit 3 of 0040:0087

// The scan code of an extended key, delivered by the next read_local_key.
bool ScanPending = false;
std::uint8_t PendingScan = 0;

// One DOS write takes a 16-bit count, hence the cap: a bare cast would turn 65536 bytes into 0. A
// failed write ends in a runtime error with the DOS code.
void console_bytes(std::string_view text) {
    pc::DosResult r = pc::dos_write(
        1, text.data(), static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 0xFFFF)));
    if (r.failed) pc::runtime_error(r.ax);
}

std::uint8_t last_row() {
    return static_cast<std::uint8_t>(pc::screen_rows());
}

// On an EGA or VGA the window ends two rows above the bottom of the screen, as many rows
// as the BIOS says it has; otherwise it keeps its rows.
void take_window_bottom_from_bios() {
    if (!FastConsole || (pc::bios_data_byte(pc::BiosEgaInfo) & EgaInactive) != 0) return;
    // A BIOS without the call leaves DL as preloaded.
    std::uint8_t dl = pc::int10_char_generator_rows(static_cast<std::uint8_t>(WindowBottom + 1));
    // The BIOS answers with the number of rows less one: 24 on a 25-row screen gives 23, 49 on a
    // 50-row screen gives 48. The preloaded WindowBottom + 1 comes back as the old value.
    WindowBottom = static_cast<std::uint8_t>(dl - 1);
}

}  // namespace

void init_local_screen() {
    WindowBottom = 23;
    ScrollBottom = 25;
    WindowAttr = 0x07;
    StatusLineShown = false;
    FastConsole = true;
    ScanPending = false;
    PendingScan = 0;
    redirect_standard_output(nullptr);
}

void screen_init() {
    std::optional<std::string> ovcrt = pc::get_env("OVCRT");
    if (ovcrt && !ovcrt->empty()) FastConsole = false;
    // Comes after the OVCRT test, since it does nothing with FastConsole off, and before
    // full_screen_scroll, which derives ScrollBottom from the new WindowBottom.
    take_window_bottom_from_bios();
    full_screen_scroll();
    // The program's standard output is the window from now on: reports scroll only it.
    redirect_standard_output(window_write);
}

void screen_resize(int rows) {
    // Must be noted before the window's bottom moves, or the comparison would mix the old
    // ScrollBottom with the new WindowBottom.
    const bool whole_screen = ScrollBottom == WindowBottom + 2;
    pc::resize_screen(rows);
    take_window_bottom_from_bios();
    if (whole_screen) {
        full_screen_scroll();
    } else {
        set_scroll_bottom(WindowBottom);
    }
    // The cursor's row, where the caller is answering, stays in the window.
    const std::uint8_t row = cursor_row();
    if (row > WindowBottom) {
        // Only the rows down to the cursor move. With the cursor on row 40 and the window ending
        // at 23, rows 1 to 40 go up by 17 and the cursor's text lands on row 23.
        pc::int10_scroll_up(static_cast<std::uint8_t>(row - WindowBottom), WindowAttr, 0, 0,
                            static_cast<std::uint8_t>(row - 1), Columns - 1);
        bios_goto(cursor_col(), WindowBottom);
    }
}

void fast_write(std::string_view text) {
    if (!FastConsole) {
        console_bytes(text);
        return;
    }
    for (char c : text) pc::int29_fast_output(static_cast<std::uint8_t>(c));
}

void console_write(std::string_view text) {
    console_bytes(text);
}

void window_write(std::string_view text) {
    std::uint8_t r = cursor_row();
    std::uint8_t c = cursor_col();
    for (char ch : text) {
        switch (static_cast<std::uint8_t>(ch)) {
            case 7:
                console_bytes("\a");
                break;
            case 8:
                // Only moves the cursor and stops at the left edge; erasing takes a blank written
                // over the character, as in "\b \b".
                if (c > 1) --c;
                break;
            case 9:
                c = std::min<std::uint8_t>(static_cast<std::uint8_t>((c + 8) & 0xF8), Columns);
                break;
            case 10:
                // Only the row ScrollBottom itself scrolls. Below it a line feed just steps down
                // and stops at the last row of the screen, so output there leaves the window as it
                // is.
                if (r == ScrollBottom) {
                    scroll_window_up();
                } else if (r < last_row()) {
                    ++r;
                }
                break;
            case 13:
                c = 1;
                break;
            default:
                // This BIOS call leaves the cursor where it is, so the position is counted in r
                // and c and set after each character. Column 80 wraps at once: a CR LF after a
                // full row leaves an empty row.
                pc::int10_write_char_attr(static_cast<std::uint8_t>(ch), WindowAttr, 1);
                if (c == Columns) {
                    c = 1;
                    if (r >= ScrollBottom) {
                        scroll_window_up();
                    } else {
                        ++r;
                    }
                } else {
                    ++c;
                }
        }
        bios_goto(c, r);
    }
}

void window_write_line(std::string_view text) {
    window_write(text);
    window_write("\r\n");
}

void bios_goto(std::uint8_t column, std::uint8_t row) {
    pc::int10_set_cursor(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1));
}

std::uint8_t cursor_col() {
    return static_cast<std::uint8_t>(pc::int10_get_cursor().column + 1);
}
std::uint8_t cursor_row() {
    return static_cast<std::uint8_t>(pc::int10_get_cursor().row + 1);
}

void full_screen_scroll() {
    ScrollBottom = static_cast<std::uint8_t>(WindowBottom + 2);
}
void set_scroll_bottom(std::uint8_t row) {
    ScrollBottom = row;
}

void clear_window() {
    // A count of 0 blanks the whole area. It reaches down to ScrollBottom, so after
    // full_screen_scroll the two status rows are cleared too.
    pc::int10_scroll_up(0, WindowAttr, 0, 0, static_cast<std::uint8_t>(ScrollBottom - 1),
                        Columns - 1);
    bios_goto(1, 1);
}

void clear_to_eol() {
    pc::BiosCursor at = pc::int10_get_cursor();
    pc::int10_scroll_up(0, WindowAttr, at.row, at.column, at.row, Columns - 1);
}

void scroll_window_up() {
    pc::int10_scroll_up(1, WindowAttr, 0, 0, static_cast<std::uint8_t>(ScrollBottom - 1),
                        Columns - 1);
}

void attr_bright() {
    WindowAttr = 0x0F;
}
void attr_reverse() {
    WindowAttr = 0x70;
}
void attr_blink() {
    WindowAttr = 0xF0;
}

bool local_key_pressed() {
    // A pending scan code counts as a key, or the second half of an extended key would lie unread
    // until another key came.
    return ScanPending || pc::int16_key_waiting();
}

bool local_stop_key_waiting() {
    // While a scan code is pending it is the next thing read, so a stop key behind it is not yet
    // next.
    return !ScanPending && pc::stop_key_waiting();
}

// F1 arrives as 3B00h: this call gives 0 and the next one 3Bh. Whoever gets 0 must read again, or
// the scan code will be taken for a typed character.
std::uint8_t read_local_key() {
    if (ScanPending) {
        ScanPending = false;
        return PendingScan;
    }
    std::uint16_t key = pc::int16_read_key();
    auto character = static_cast<std::uint8_t>(key & 0xFF);
    if (character == 0) {
        ScanPending = true;
        PendingScan = static_cast<std::uint8_t>(key >> 8);
    }
    return character;
}
