/*
 * Keeps a table of neutral calls, so that caller I/O can call through Hooks without testing an
 * entry for null.
 */
#include "io/hooks.h"

#include "io/local_screen.h"

namespace {

void nothing() {}
// The scan code has to be taken, or the next read would return it as a key.
void drop_scan_code() {
    read_local_key();
}
char idle() {
    return '0';
}
void ignore_code(char) {}
void keep_text(LString<255>&) {}
void no_printer(std::string_view) {}

constexpr IoHooks Defaults{
    .read_sysop_key = drop_scan_code,
    .check_carrier = nothing,
    .check_time_exceeded = nothing,
    .refresh_status_line = nothing,
    .activity = idle,
    .set_activity = ignore_code,
    .check_chat_request = nothing,
    .disconnect_warning = nothing,
    .keyboard_time_expired = nothing,
    .expand_macros = keep_text,
    .print_text = no_printer,
};

}  // namespace

IoHooks Hooks = Defaults;

void init_io_hooks() {
    Hooks = Defaults;
}
