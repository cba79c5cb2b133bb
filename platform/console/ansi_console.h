#pragma once
// The ANSI console driver: what DOS output to the console (handles 1 and 2, "CON") and
// fast console output (interrupt 29h) go through. It interprets the ANSI sequences of the
// PC's console driver on the PC screen: cursor position and moves, clear screen (which
// homes the cursor), clear to end of line, colours (SGR to attribute), save and restore
// cursor; text wraps at column 80 and the whole screen scrolls at the bottom.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pc {

// Feeds bytes to the driver.
void ansi_console_write(std::string_view bytes);
// Interrupt 29h: one character through the driver.
void int29_fast_output(std::uint8_t character);

// Makes the driver the PC's console device (reads are line input from the keyboard).
void install_ansi_console();
// Back to the driver's start: attribute 7, no sequence half read, saved cursor at home.
void init_ansi_console();

}  // namespace pc
