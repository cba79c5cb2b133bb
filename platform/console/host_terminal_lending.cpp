// The host terminal given back in its normal mode: lent to another program for a while,
// or for good on every way out, a signal included.
#include "platform/console/host_terminal_lending.h"

#include <unistd.h>

#include <climits>

#include "platform/console/host_terminal_drawing.h"
#include "platform/console/host_terminal_state.h"
#include "platform/console/terminal_glyphs.h"
#include "platform/host/host_log.h"

namespace pc::term {

namespace {

bool blank(Cell cell) {
    return cell.character == ' ' || cell.character == 0;
}

}  // namespace

// Writes the text the terminal showed onto it once it is back in its normal mode, blanks
// at the ends of rows and below the last text left out, so that it stays above the shell's
// prompt. Plain calls on plain statics only: a signal handler runs it too.
void leave_shown_text() {
    const int rows = shown_rows;
    const int columns = shown_columns;
    auto cell = [](int row, int column) {
        return shown[static_cast<std::size_t>(row) * ScreenColumns + column];
    };
    int last_row = rows - 1;
    for (; last_row >= 0; --last_row) {
        int column = 0;
        while (column < columns && blank(cell(last_row, column))) ++column;
        if (column < columns) break;
    }
    for (int row = 0; row <= last_row; ++row) {
        int end = columns;
        while (end > 0 && blank(cell(row, end - 1))) --end;
        std::array<char, ScreenColumns * MB_LEN_MAX + 1> line;
        std::size_t length = 0;
        for (int column = 0; column < end; ++column) {
            for (char byte : terminal_glyph_bytes(cell(row, column).character)) {
                line[length++] = byte;
            }
        }
        line[length++] = '\n';
        ssize_t ignored = write(terminal_fd, line.data(), length);
        (void)ignored;
    }
}

// Runs inside a signal handler: plain calls on plain statics only. A terminal lent to another
// program is in its normal mode already.
void give_back_now() {
    if (taken_over) {
        tcsetattr(terminal_fd, TCSANOW, &normal_mode);
        if (leave_length > 0) {
            ssize_t ignored = write(terminal_fd, leave_sequence.data(), leave_length);
            (void)ignored;
        }
        leave_shown_text();
    }
    put_kept_host_lines();
}

}  // namespace pc::term

namespace pc {

using namespace term;  // the state the host terminal's sources share

void suspend_host_terminal() {
    if (!taken_over) return;
    host_terminal_render();
    endwin();
    taken_over = 0;
    suspended = true;
    tcsetattr(terminal_fd, TCSANOW, &normal_mode);
    leave_shown_text();
}

void resume_host_terminal() {
    if (!suspended) return;
    suspended = false;
    reset_prog_mode();
    taken_over = 1;
    terminal().pending.clear();
    redraw_after_resize();  // the size may have changed meanwhile
}

int host_terminal_fd() {
    return taken_over || suspended ? terminal_fd : -1;
}

}  // namespace pc
