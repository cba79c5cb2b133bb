#pragma once
// What caller I/O reports to the floors above: each entry is an event of this floor, and the
// door fills the table at start-up with its answers. Until then (and in tests of this floor)
// every entry does nothing or answers a neutral value, so caller I/O builds and runs without
// the floors above.
#include <cstdint>

#include "common/lstring.h"

// One wait of caller I/O in progress, as it is reported at each pass (on_wait). The answer
// keeps its count of the wait here.
struct Wait {
    bool for_key = false;      // the key wait; else a wait for the caller's line to take output
    std::int32_t start_s = 0;  // second of the day it began; its keyboard time-out counts from it
    std::int32_t last_s = 0;   // the key wait's: the last second of it counted
    // The second of the day the watch next has something to do (with no key, line or signal
    // before it); -1 while unknown, and the wait looks at every tick.
    std::int32_t next_s = -1;
};

struct IoHooks {
    // A local extended key was read: its scan code is the next the keyboard gives. The
    // default takes the scan code and does nothing with it.
    void (*on_sysop_key)();
    // A line end is about to go out.
    void (*on_line_end)();
    // The caller's line looks dead: the key wait found it without carrier, or line input got
    // the key of a gone line or an ended call (227).
    void (*on_line_dead)();
    // A pass of a wait: the key wait's, before it looks for a key, or one of a wait for the
    // caller's line to take output. False when the wait belongs to the answer's own output (a
    // message it shows waits for the line): nothing watches that wait, so it bounds itself.
    bool (*on_wait)(Wait& wait);
    // The key wait begins; what this answers is handed back when it ends, by every way out.
    char (*on_key_wait_begin)();
    void (*on_key_wait_end)(char begun);
    // Line input begins, before its first key.
    void (*on_line_input_begin)();
    // Line input is about to wait for its next key.
    void (*on_line_input_key)();
    // A text with macro codes is about to be shown: the codes are expanded in place.
    void (*on_macro_text)(LString<255>& text);
};

extern IoHooks Hooks;

// Every entry back to its default.
void init_io_hooks();
