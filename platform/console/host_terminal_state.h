#pragma once
// What the sources of the host terminal share (host_terminal*.cpp): not for other code.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <termios.h>

#include <array>
#include <bitset>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/console/host_terminal.h"
#include "platform/console/screen.h"
#include "platform/console/terminal_typing.h"

namespace pc::term {

// While the program runs on without waiting (long output), what changed is drawn this
// often; every wait draws first.
constexpr std::int64_t DrawGapMs = 20;

// What the signal handlers need, kept in plain statics so that they are safe to read there.
extern volatile std::sig_atomic_t taken_over;
extern int terminal_fd;
extern struct termios normal_mode;
extern std::array<char, 256> leave_sequence;
extern std::size_t leave_length;
extern int resize_pipe[2];
extern bool suspended;  // lent to another program, to be taken back
// What the terminal shows, left on it as text at every way out.
constexpr std::size_t MostRows = MostScreenRows;
extern std::array<Cell, MostRows * ScreenColumns> shown;
extern volatile std::sig_atomic_t shown_rows;
extern volatile std::sig_atomic_t shown_columns;

struct Terminal {
    FILE* file = nullptr;
    SCREEN* screen = nullptr;
    int shown_screen_rows = 0;  // the screen's rows when shown was last valid
    bool shown_valid = false;
    std::string pending;  // PC characters of a key not yet complete
    TerminalTyping typing;
    std::bitset<64> pairs_made;
    std::uint64_t drawn_changes = 0;  // the screen's change count when last drawn
    std::int64_t drawn_at = 0;
    std::int64_t looked_at = 0;
    bool look_next = true;  // a wait came between: the next glance looks at once
};
Terminal& terminal();

TerminalSize size_of(int fd);

// Drawing (host_terminal_drawing.cpp).
void draw();
bool screen_changed();
void on_resize(int);
void redraw_after_resize();

// Key input (host_terminal_keys.cpp): waits up to timeout_ms for the terminal, typed keys
// into the keyboard buffer, a resize redrawn.
void take_input(int timeout_ms);

// Giving the terminal back (host_terminal_lending.cpp). Both run inside a signal handler
// too: plain calls on plain statics only.
void leave_shown_text();
void give_back_now();

}  // namespace pc::term
