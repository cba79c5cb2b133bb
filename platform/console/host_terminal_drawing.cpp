// The PC screen on the host terminal: only the cells that changed are drawn.
#include "platform/console/host_terminal_drawing.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/console/host_terminal_state.h"
#include "platform/console/terminal_glyphs.h"
#include "platform/machine/clock.h"
#include "platform/serial/serial_ports.h"

namespace pc::term {

namespace {

constexpr std::array<short, 8> AnsiColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// PC attribute: foreground in bits 0-2, bright bit 3, background bits 4-6, blink bit 7.
void colour_of(std::uint8_t attribute, attr_t& attrs, short& pair) {
    int fg = attribute & 7;
    int bg = (attribute >> 4) & 7;
    attrs = A_NORMAL;
    if (attribute & 0x08) attrs |= A_BOLD;
    if (attribute & 0x80) attrs |= A_BLINK;
    pair = 0;
    int index = bg * 8 + fg;
    // Pair 0 is the terminal's own light grey on black; black on black takes its number.
    if (index == 7) {
        index = 0;
    } else if (index == 0) {
        index = 7;
    }
    if (!has_colors() || index >= COLOR_PAIRS) {
        if (bg != 0) attrs |= A_REVERSE;
        return;
    }
    Terminal& t = terminal();
    if (index != 0 && !t.pairs_made[static_cast<std::size_t>(index)]) {
        init_pair(static_cast<short>(index), AnsiColour[static_cast<std::size_t>(fg)],
                  AnsiColour[static_cast<std::size_t>(bg)]);
        t.pairs_made[static_cast<std::size_t>(index)] = true;
    }
    pair = static_cast<short>(index);
}

void draw_cell(int row, int column, Cell cell) {
    wchar_t glyph[2] = {terminal_glyph(cell.character), 0};
    attr_t attrs;
    short pair;
    colour_of(cell.attribute, attrs, pair);
    cchar_t shape;
    setcchar(&shape, glyph, attrs, pair, nullptr);
    mvadd_wch(row, column, &shape);  // the bottom-right cell reports an error but is drawn
}

}  // namespace

// A vDSO read, no system call: cheap enough for every glance.
void draw() {
    // What the caller is owed goes out before the sysop's screen takes its time.
    flush_serial_ports(false);
    Terminal& t = terminal();
    if (t.shown_screen_rows != screen_rows()) {
        t.shown_screen_rows = screen_rows();
        t.shown_valid = false;
    }
    int rows = std::min(screen_rows(), LINES);
    int columns = std::min(ScreenColumns, COLS);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            Cell cell = screen_cell(row, column);
            Cell& was = shown[static_cast<std::size_t>(row) * ScreenColumns + column];
            if (t.shown_valid && was == cell) continue;
            draw_cell(row, column, cell);
            was = cell;
        }
    }
    t.shown_valid = true;
    shown_rows = rows;
    shown_columns = columns;
    CursorPos cursor = screen_cursor();
    move(std::min(cursor.row, rows - 1), std::min(cursor.column, columns - 1));
    refresh();
    t.drawn_changes = screen_changes();
    t.drawn_at = host_coarse_ms();
}

bool screen_changed() {
    const Terminal& t = terminal();
    return !t.shown_valid || t.drawn_changes != screen_changes();
}

void on_resize(int) {
    int saved = errno;
    ssize_t ignored = write(resize_pipe[1], "r", 1);
    (void)ignored;
    errno = saved;
}

void redraw_after_resize() {
    char drain[64];
    while (read(resize_pipe[0], drain, sizeof drain) > 0) {
    }
    TerminalSize size = size_of(terminal_fd);
    resize_term(size.rows, size.columns);
    clearok(curscr, TRUE);
    terminal().shown_valid = false;
    host_terminal_render();
}

}  // namespace pc::term

namespace pc {

using namespace term;  // the state the host terminal's sources share

void host_terminal_render() {
    if (!taken_over) return;
    terminal().look_next = true;  // a wait follows: what arrives meanwhile is taken at once
    if (screen_changed()) draw();
}

int host_terminal_before_slice() {
    if (!taken_over) return -1;
    Terminal& t = terminal();
    t.look_next = true;
    if (!screen_changed()) return -1;
    return static_cast<int>(std::max<std::int64_t>(0, DrawGapMs - (host_coarse_ms() - t.drawn_at)));
}

void host_terminal_beep() {
    if (!taken_over) return;
    host_terminal_render();  // the bell sounds after what was written before it
    beep();
}

}  // namespace pc
