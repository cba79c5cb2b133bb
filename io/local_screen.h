#pragma once
// The sysop's local screen and keyboard through the BIOS and DOS: a caller window of rows
// 1 to WindowBottom with the status line below it, three ways to write the console, and
// the local keyboard with extended keys as 0 followed by the scan code.
// Rows and columns are 1-based here.
#include <cstdint>
#include <string_view>

extern std::uint8_t WindowBottom;  // last row of the caller window
extern std::uint8_t ScrollBottom;  // lowest row that window_write scrolls
extern std::uint8_t WindowAttr;    // attribute of window_write, clearing and scrolling
// The status line stands on the two rows below the window (drawn by the status line).
extern bool StatusLineShown;

// Load-time values, for a clean start.
void init_local_screen();
// First of all output: the fast-console switch, the window size on an EGA or VGA, the
// standard output of the program bound to window_write.
void screen_init();
// The screen takes that many rows (the sysop's terminal was resized) and the window's
// bottom follows it as screen_init sets it. The rows stay where they are; a window that
// comes to end above the cursor scrolls up, as output would scroll it, until the cursor's
// row is its last. The rows below the window are the status line's to redraw.
void screen_resize(int rows);

// Short pieces: DOS fast console output per character, or one DOS write to handle 1.
void fast_write(std::string_view text);
// ConsoleOut: DOS standard output, which wraps and scrolls the whole screen.
void console_write(std::string_view text);
// WindowOut: through BIOS video, scrolling rows 1 to ScrollBottom only.
void window_write(std::string_view text);
void window_write_line(std::string_view text);  // the text, then CR LF

void bios_goto(std::uint8_t column, std::uint8_t row);
std::uint8_t cursor_col();
std::uint8_t cursor_row();

void full_screen_scroll();
void set_scroll_bottom(std::uint8_t row);
void clear_window();
void clear_to_eol();
void scroll_window_up();

void attr_bright();
void attr_reverse();
void attr_blink();

bool local_key_pressed();
// Whether the next local key is the stop key (Ctrl-K), the keyboard looked at now.
bool local_stop_key_waiting();
// A waiting key; an extended key gives 0 now and its scan code on the next call.
std::uint8_t read_local_key();
