#pragma once
// Waiting that gives the time slice back to the multitasker.
#include <cstdint>

// 0 DESQview-compatible, 1 DoubleDOS-compatible, 2 none, 3 not yet probed.
extern std::uint8_t TaskerKind;

void probe_multitasker();
void yield_time_slice();
void pause_ms(std::int32_t milliseconds);
// A pause for someone to read the screen: none once the host has asked the program to end,
// since nobody is left to read it (a pause for the line or the modem still runs).
void reading_pause_ms(std::int32_t milliseconds);

// The checks of the call that a wait of this floor makes while it lasts: the door fills it,
// once the call is on the line, with those of a wait on the line (the time limit, the
// carrier, the keyboard time-out counted from started_s, a second of the day). Empty
// (nullptr) until then, and in the tests of the floors below: nothing is checked.
extern void (*WaitChecks)(std::int32_t started_s);

// The local screen's fast-console switch; kept here so the probe can clear it when
// DESQview answers.
extern bool FastConsole;
