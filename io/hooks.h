#pragma once
// The few calls that caller I/O makes up a floor, to the session services. The door fills
// the table at start-up; until then (and in tests of this floor) every entry does nothing
// or answers a neutral value, so caller I/O builds and runs without the floors above.
#include <string_view>

#include "common/lstring.h"

struct IoHooks {
    // A local extended key: reads its pending scan code and acts on it. The default
    // reads it and does nothing with it.
    void (*read_sysop_key)();
    void (*check_carrier)();
    void (*check_time_exceeded)();
    void (*refresh_status_line)();  // the normal layout, at the key wait's fixed seconds
    char (*activity)();             // the status line's activity code
    void (*set_activity)(char code);
    void (*check_chat_request)();
    void (*disconnect_warning)();
    void (*keyboard_time_expired)();
    void (*expand_macros)(LString<255>& text);
    void (*print_text)(std::string_view text);
};

extern IoHooks Hooks;

// Every entry back to its default.
void init_io_hooks();
