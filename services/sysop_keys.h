#pragma once
// The sysop's extended keys on the local keyboard (function keys, arrows, Alt-letters):
// switches of PCBOARD.SYS, time given and taken, chat, node listing, DOS shell, capture,
// key-input file, the sysop's macros and the log-off.
#include <cstdint>

// Reads the scan code pending after a 0 from the local keyboard and acts on it.
void read_sysop_key();
// Acts on the key, then redraws the status line: Home, PgUp and PgDn choose the help,
// conference and caller-details layouts, every other key the normal one.
void sysop_key(std::uint8_t scan);
// The sysop's log-off (F8): logged, VELDUMP shown, the call over.
void disconnect_caller();
