#pragma once
// The sysop's host terminal: the PC screen rendered on the controlling terminal with
// ncursesw (CP437 as Unicode, attributes as colours, only changed cells redrawn) and the
// keys typed there decoded into the PC keyboard buffer. None when PC_CONSOLE=none or
// there is no controlling terminal: the screen is then kept in memory only.
#include <optional>

namespace pc {

struct TerminalSize {
    int rows = 0;
    int columns = 0;
};

// The controlling terminal's size, or nothing when there is no terminal to use.
std::optional<TerminalSize> host_terminal_size();

// Takes over the terminal (keys without echo, Ctrl-C still a signal); from then on the
// terminal is given back in its normal mode on every way out: a return from main, exit(),
// SIGINT, SIGTERM, SIGHUP and SIGQUIT. Does nothing when there is no terminal to use.
void start_host_terminal();
bool host_terminal_active();

// Draws the cells and the cursor that changed since the last render; costs nothing when
// the screen has not changed. Called before the program waits, so that the sysop sees
// everything it wrote.
void host_terminal_render();
// A rest follows (pc::rest: a given-up slice, a delay, the tick count polled), which input
// may end early: what arrives is looked at at once afterwards. Returns when the screen is
// next due to be drawn, in ms: 0 now, more when the last drawing is under ~20 ms old (a
// rest that lasts that long draws it then), -1 when the terminal shows everything or there
// is none.
int host_terminal_before_slice();
// For a program that runs on without waiting (long output asking "is a key waiting?"):
// now and then (every few ms) takes in what the terminal has sent, and draws what changed
// when the last render is ~20 ms old. Without a terminal it returns at once, no system call.
void host_terminal_glance();
// Waits up to timeout_ms (-1: until something arrives) for the terminal: typed keys go
// into the keyboard buffer, a resize redraws the whole screen. Returns once anything
// was handled or the time is up. A wait (timeout other than 0) renders first. Without a
// terminal it only waits, using no CPU; a timeout of 0 then costs nothing.
void host_terminal_wait(int timeout_ms);
void host_terminal_beep();

// Gives the terminal back in its normal mode and leaves the screen's last text on it.
void stop_host_terminal();

// For another program run on the terminal: suspend gives it back in its normal mode with
// the screen's text left on it, resume takes it over again and redraws the whole screen.
// Both do nothing when the terminal is not ours; its file descriptor is -1 then.
void suspend_host_terminal();
void resume_host_terminal();
int host_terminal_fd();

}  // namespace pc
