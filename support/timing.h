#pragma once
// Waiting that gives the time slice back to the multitasker.
#include <cstdint>

// 0 DESQview-compatible, 1 DoubleDOS-compatible, 2 none, 3 not yet probed.
extern std::uint8_t TaskerKind;

void probe_multitasker();
void yield_time_slice();
// Gives the slice back until the time of day reaches ms_of_day (ms since midnight) or the
// PC has news (a key, the line, a signal): for a wait that knows when it next has work.
void yield_until(std::int64_t ms_of_day);
// The end of a wait's pass: until the second of the day the wait next has work, or for one
// slice while that is not known (-1).
void yield_to_second(std::int32_t second_of_day);
void pause_ms(std::int32_t milliseconds);
// A pause for someone to read the screen: none once the host has asked the program to end,
// since nobody is left to read it (a pause for the line or the modem still runs).
void reading_pause_ms(std::int32_t milliseconds);

// A wait of this floor is passing (a refused open between its tries); started_s is the
// second of the day it began. The door fills it once the call is on the line, to watch
// the call meanwhile. Empty (nullptr) until then, and in the tests of the floors below.
extern void (*OnWait)(std::int32_t started_s);

// The local screen's fast-console switch; kept here so the probe can clear it when
// DESQview answers.
extern bool FastConsole;
