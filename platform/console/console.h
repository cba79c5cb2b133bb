#pragma once
// The PC's console as one set: screen, BIOS data, keyboard, ANSI driver and host terminal.
namespace pc {

// Whether the host terminal is smaller than the 80 x 25 screen the programs are made for;
// when it is, says so in one line on standard error ("NAME needs a terminal of at least
// 80 x 25 (this one is C x R)"). Nothing is said without a terminal.
bool tell_small_terminal();

// Sizes the screen to the host terminal (25 rows without one), presets the BIOS data,
// the keyboard, the ANSI driver and the CRT layer, installs the ANSI driver as the
// console device behind DOS handles 1 and 2, and takes over the host terminal unless
// PC_CONSOLE=none or there is none. A terminal smaller than 80 x 25 is told of and used
// as it is.
void start_console();

}  // namespace pc
