#include "services/door_hooks.h"

#include "io/hooks.h"
#include "io/line_wait.h"
#include "services/caller_log.h"
#include "services/carrier_watch.h"
#include "services/macro_codes.h"
#include "services/node_status.h"
#include "services/status_line.h"
#include "services/sysop_keys.h"
#include "services/time_limits.h"
#include "support/timing.h"

namespace {

char activity() {
    return ActivityCode;
}
void refresh_status_line() {
    draw_status_line(status_layout::Normal);
}

}  // namespace

void install_door_hooks() {
    Hooks.read_sysop_key = read_sysop_key;
    Hooks.check_carrier = check_carrier;
    Hooks.check_time_exceeded = check_time_exceeded;
    Hooks.refresh_status_line = refresh_status_line;
    Hooks.activity = activity;
    Hooks.set_activity = set_activity;
    Hooks.check_chat_request = check_chat_request;
    Hooks.disconnect_warning = disconnect_warning;
    Hooks.keyboard_time_expired = keyboard_time_expired;
    Hooks.expand_macros = expand_macros;
    Hooks.print_text = print_text;
}

void install_wait_checks() {
    WaitChecks = check_call_while_waiting;
}
