#pragma once
// The sysop's host terminal: the PC screen rendered on the controlling terminal with
// ncursesw (CP437 as Unicode, attributes as colours, only changed cells redrawn,
// host_terminal_drawing.h) and the keys typed there decoded into the PC keyboard buffer
// (host_terminal_keys.h). None when PC_CONSOLE=none or there is no controlling terminal:
// the screen is then kept in memory only.
#include <optional>

namespace pc {

struct TerminalSize {
    int rows = 0;
    int columns = 0;
};

// The controlling terminal's size, or nothing when there is no terminal to use.
std::optional<TerminalSize> host_terminal_size();

// The terminal's rows as the console last saw them (taking it over, or at its last resize),
// at most as many as the screen can have; nothing while it is not taken over. Asks the
// host nothing, so a program may follow the terminal's size at every wait.
std::optional<int> host_terminal_rows();

// Takes over the terminal (keys without echo, Ctrl-C still a signal); from then on the
// terminal is given back in its normal mode on every way out: a return from main, exit(),
// SIGINT, SIGTERM, SIGHUP and SIGQUIT. Does nothing when there is no terminal to use.
void start_host_terminal();
bool host_terminal_active();

// Gives the terminal back in its normal mode and leaves the screen's last text on it.
void stop_host_terminal();

}  // namespace pc
