/*
 * Fills the callback slots of the io and support code, so that waits, line ends and sysop keys
 * there reach the services' checks.
 */
#include "services/door_hooks.h"

#include "io/hooks.h"
#include "services/call_watch.h"
#include "services/macro_codes.h"
#include "services/node_status.h"
#include "services/status_line.h"
#include "services/sysop_keys.h"
#include "services/time_limits.h"
#include "support/timing.h"

namespace {

// The key wait hands the status line's activity code back as it found it.
char activity() {
    return ActivityCode;
}

}  // namespace

void install_door_hooks() {
    Hooks.on_sysop_key = read_sysop_key;
    // A line end and a dead line share one check; output it causes may call it again, and its
    // guard makes that do nothing.
    Hooks.on_line_end = check_carrier;
    Hooks.on_line_dead = check_carrier;
    Hooks.on_wait = watch_wait;
    Hooks.on_key_wait_begin = activity;
    Hooks.on_key_wait_end = set_activity;
    Hooks.on_line_input_begin = check_chat_request;
    Hooks.on_line_input_key = disconnect_warning;
    Hooks.on_macro_text = expand_macros;
}

void install_wait_checks() {
    OnWait = watch_support_wait;
}
