/*
 * Turns a byte stream into cells, colours and cursor moves through a three-state parser: text,
 * after ESC, inside a sequence. Strings go through write_bytes, which draws whole runs of plain
 * characters at once and hands other bytes to feed; interrupt 29h goes to feed directly. Both
 * share one Driver, so a sequence may begin in one call and end in a later one. The cursor itself
 * lives in the screen module: each step fetches it, changes a copy and stores it back. Console
 * reads edit a line from the keyboard and hand it out piecemeal.
 */
#include "platform/console/ansi_console.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/console/console_line.h"
#include "platform/console/host_terminal_drawing.h"
#include "platform/console/screen.h"
#include "platform/dos/console_device.h"
#include "platform/dos/dos_files.h"

namespace pc {
namespace {

constexpr std::size_t MaxParams = 16;

struct Driver {
    enum class State { Text, Escape, Sequence } state = State::Text;
    std::array<int, MaxParams> params{};
    std::size_t count = 0;  // parameters begun
    std::uint8_t attribute = NormalAttribute;
    CursorPos saved;
};

Driver& driver() {
    static Driver d;
    return d;
}

// ANSI colour numbers run red=1, green=2, blue=4; the PC's blue=1, green=2, red=4.
std::uint8_t swap_red_blue(int colour) {
    return static_cast<std::uint8_t>((colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2));
}

// Moves only the caller's copy of the position, which the caller must store. On the last row the
// position stays and the screen scrolls instead, the freed row taking the current attribute.
void line_feed(CursorPos& pos) {
    if (pos.row == screen_rows() - 1) {
        scroll_screen_up(1, 0, 0, screen_rows() - 1, ScreenColumns - 1, driver().attribute);
    } else {
        ++pos.row;
    }
}

void put_text_byte(std::uint8_t c) {
    CursorPos pos = screen_cursor();
    switch (c) {
        case 7:
            host_terminal_beep();
            return;
        case 8:
            pos.column = std::max(pos.column - 1, 0);
            break;
        case 9:
            // Next multiple of 8, held on the row: column 9 gives 17 & ~7 = 16, while column 75
            // gives 80 and is cut to 79.
            pos.column = std::min((pos.column + 8) & ~7, ScreenColumns - 1);
            break;
        case 10:
            line_feed(pos);
            break;
        case 13:
            pos.column = 0;
            break;
        default:
            set_screen_cell(pos.row, pos.column, {c, driver().attribute});
            if (++pos.column == ScreenColumns) {
                pos.column = 0;
                line_feed(pos);
            }
    }
    set_screen_cursor(pos.row, pos.column);
}

// The bytes the driver writes as characters: all but the controls it acts on and ESC.
bool is_glyph(std::uint8_t c) {
    return c != 7 && c != 8 && c != 9 && c != 10 && c != 13 && c != 27;
}

// Characters from the start of bytes, as far as they run in the cursor's row, written in
// one go (as put_text_byte would, one by one); how many.
std::size_t put_text_run(std::string_view bytes) {
    CursorPos pos = screen_cursor();
    const auto room = static_cast<std::size_t>(ScreenColumns - pos.column);
    std::size_t n = 0;
    while (n < bytes.size() && n < room && is_glyph(static_cast<std::uint8_t>(bytes[n]))) ++n;
    if (n == 0) return 0;
    set_screen_text(pos.row, pos.column, bytes.substr(0, n), driver().attribute);
    pos.column += static_cast<int>(n);
    if (pos.column == ScreenColumns) {
        pos.column = 0;
        line_feed(pos);
    }
    set_screen_cursor(pos.row, pos.column);
    return n;
}

// A missing parameter and an explicit 0 both give the fallback, so ESC[A and ESC[0A each move up
// one row.
int param(std::size_t i, int fallback) {
    Driver& d = driver();
    return i < d.count && d.params[i] > 0 ? d.params[i] : fallback;
}

void select_graphic_rendition() {
    Driver& d = driver();
    // A bare ESC[m has no parameters but still runs the loop once with p = 0, which resets the
    // attribute.
    std::size_t n = std::max<std::size_t>(d.count, 1);
    for (std::size_t i = 0; i < n; ++i) {
        int p = i < d.count ? d.params[i] : 0;
        std::uint8_t& a = d.attribute;
        if (p == 0) {
            a = NormalAttribute;
        } else if (p == 1) {
            a |= 0x08;
        } else if (p == 5) {
            a |= 0x80;
        } else if (p == 7) {
            // Swaps the foreground and background colours but keeps the bright and blink bits in
            // place: 1Eh becomes 08h | 60h | 01h = 69h.
            a = static_cast<std::uint8_t>((a & 0x88) | ((a & 0x07) << 4) | ((a >> 4) & 0x07));
        } else if (p == 8) {
            a = static_cast<std::uint8_t>((a & 0xF8) | ((a >> 4) & 0x07));
        } else if (p >= 30 && p <= 37) {
            a = static_cast<std::uint8_t>((a & 0xF8) | swap_red_blue(p - 30));
        } else if (p >= 40 && p <= 47) {
            a = static_cast<std::uint8_t>((a & 0x8F) | (swap_red_blue(p - 40) << 4));
        }
    }
}

void run_sequence(char final) {
    Driver& d = driver();
    CursorPos pos = screen_cursor();
    int last_row = screen_rows() - 1;
    switch (final) {
        case 'H':
        case 'f':
            // Sequences count from 1, the screen from 0: ESC[5;10H gives row 4, column 9, and
            // ESC[H gives the top left corner.
            pos = {param(0, 1) - 1, param(1, 1) - 1};
            break;
        case 'A':
            pos.row -= param(0, 1);
            break;
        case 'B':
            pos.row += param(0, 1);
            break;
        case 'C':
            pos.column += param(0, 1);
            break;
        case 'D':
            pos.column -= param(0, 1);
            break;
        case 'J':
            // Scrolling by 0 lines clears the block. The parameter is not looked at, so ESC[J
            // clears everything just as ESC[2J does.
            scroll_screen_up(0, 0, 0, last_row, ScreenColumns - 1, d.attribute);
            pos = {};
            break;
        case 'K':
            for (int column = pos.column; column < ScreenColumns; ++column) {
                set_screen_cell(pos.row, column, {' ', d.attribute});
            }
            break;
        case 'm':
            select_graphic_rendition();
            break;
        case 's':
            d.saved = pos;
            break;
        case 'u':
            pos = d.saved;
            break;
        default:
            break;  // sequences the driver does not know are swallowed
    }
    set_screen_cursor(pos.row, pos.column);  // clamps moves at the screen's edges
}

void feed(std::uint8_t c) {
    Driver& d = driver();
    switch (d.state) {
        case Driver::State::Text:
            if (c == 27) {
                d.state = Driver::State::Escape;
            } else {
                put_text_byte(c);
            }
            return;
        case Driver::State::Escape:
            if (c == '[') {
                d.state = Driver::State::Sequence;
                d.params.fill(0);
                d.count = 0;
            } else {
                d.state = Driver::State::Text;
                put_text_byte(c);
            }
            return;
        case Driver::State::Sequence:
            if (c >= '0' && c <= '9') {
                if (d.count == 0) d.count = 1;
                if (d.count <= MaxParams) {
                    int& p = d.params[d.count - 1];
                    // The cap keeps a long run of digits from overflowing the int.
                    p = std::min(p * 10 + (c - '0'), 9999);
                }
            } else if (c == ';') {
                if (d.count == 0) d.count = 1;
                ++d.count;
            } else if (c == '=' || c == '?') {
                // mode prefixes: the modes themselves are not modelled
            } else {
                // Must come before run_sequence: count goes on rising past 16 while semicolons
                // arrive, and the colour loop would then read beyond params.
                d.count = std::min(d.count, MaxParams);
                d.state = Driver::State::Text;
                if (c >= 0x40 && c <= 0x7E) {
                    run_sequence(static_cast<char>(c));
                } else {
                    put_text_byte(c);  // a broken sequence: the byte is text again
                }
            }
            return;
    }
}

void write_bytes(std::string_view bytes) {
    while (!bytes.empty()) {
        // Runs are tried only in the text state, since inside a sequence digits and letters belong
        // to the parser. feed takes exactly one byte, so the loop always moves on.
        const std::size_t run = driver().state == Driver::State::Text ? put_text_run(bytes) : 0;
        if (run == 0) {
            feed(static_cast<std::uint8_t>(bytes[0]));
            bytes.remove_prefix(1);
        } else {
            bytes.remove_prefix(run);
        }
    }
}

void echo(std::string_view text) {
    ansi_console_write(text);
}

struct AnsiConsole : ConsoleDevice {
    std::string typed;  // a line read but not yet handed out

    void write(const std::uint8_t* bytes, std::size_t count) override {
        write_bytes({reinterpret_cast<const char*>(bytes), count});
    }
    // Waits for keys only when nothing is left from the line before. A typed AB is held as A, B,
    // CR, LF: a read of 3 bytes leaves the LF, which the next read returns at once.
    std::size_t read(std::uint8_t* bytes, std::size_t count) override {
        if (typed.empty()) {
            typed = edit_console_line(ConsoleLineLength, echo) + "\r\n";
            echo("\r\n");
        }
        std::size_t n = std::min(count, typed.size());
        std::copy_n(typed.begin(), n, bytes);
        typed.erase(0, n);
        return n;
    }
};

AnsiConsole& device() {
    static AnsiConsole console;
    return console;
}

}  // namespace

void ansi_console_write(std::string_view bytes) {
    write_bytes(bytes);
}

void int29_fast_output(std::uint8_t character) {
    feed(character);
}

void install_ansi_console() {
    set_console_device(&device());
}

void init_ansi_console() {
    driver() = Driver{};
    // Input left over from an earlier line goes too, so the next read waits for fresh keys.
    device().typed.clear();
}

}  // namespace pc
