#pragma once
// The sysop's two-row status line below the caller window, on the local screen only.
#include <cstdint>

// Layouts of draw_status_line.
namespace status_layout {
constexpr std::uint8_t Normal = 0;
constexpr std::uint8_t Help = 1;
constexpr std::uint8_t Conferences = 2;
constexpr std::uint8_t CallerDetails = 3;
}  // namespace status_layout

// Shown at column 66 of the normal layout: '0' idle, '7' in chat.
extern char ActivityCode;

void init_status_line();

void draw_status_line(std::uint8_t layout);
// Frees the two bottom rows and draws the normal layout; once at start-up.
void status_line_init();
// Clears the two rows and gives the whole screen back to the caller window.
void status_line_remove();
// After the sysop's terminal has changed its rows: the screen and the window follow it
// (screen_resize), and a status line shown moves to the new last two rows, its old rows
// blanked. Nothing while the rows are those of the screen, or there is no terminal.
void follow_terminal_rows();
// Redraws the normal layout when the code changes.
void set_activity(char code);
// Stops output in progress: the sysop's type-ahead goes and output counts as stopped.
void cancel_output();
