#pragma once
// The PC's console as one set: screen, BIOS data, keyboard, ANSI driver and host terminal.
namespace pc {

// Sizes the screen to the host terminal (25 rows without one), presets the BIOS data,
// the keyboard, the ANSI driver and the CRT layer, installs the ANSI driver as the
// console device behind DOS handles 1 and 2, and takes over the host terminal unless
// PC_CONSOLE=none or there is none.
void start_console();

}  // namespace pc
