#pragma once
// The one watch over a waiting call. Every wait of the door reports its passes here (the key
// wait, the waits for the caller's line, a refused open's retries), and the checks run in the
// key wait's order: the time limit, the carrier with the host's request to end the call, a
// resize of the sysop's terminal (the screen and the status line follow it), then the
// keyboard time-out with its warning beeps and the status line. One check of the call runs
// at a time: its own output may end a line or wait again, and that checks nothing.
#include <cstdint>

#include "io/hooks.h"

void init_call_watch();

// A pass of a wait of caller I/O (Hooks.on_wait); false while a check runs, whose output
// the wait then is.
bool watch_wait(Wait& wait);
// A wait of the support library (OnWait): as a wait for the line, timed from started_s.
void watch_support_wait(std::int32_t started_s);

// The carrier check outside a wait's pass: at start-up, at each line end, when the caller's
// line looks dead. Nothing while a check runs.
void check_carrier();
// The time-limit check outside a wait's pass (before a page of a display file). Nothing
// while a check runs.
void check_time_exceeded();
