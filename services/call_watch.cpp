#include "services/call_watch.h"

#include <algorithm>

#include "io/output_path.h"
#include "io/serial_port.h"
#include "platform/host/host_signals.h"
#include "services/carrier_watch.h"
#include "services/reentry_guard.h"
#include "services/status_line.h"
#include "services/time_limits.h"
#include "support/date_time.h"
#include "support/session_state.h"

namespace {

constexpr std::int32_t SecondsPerDay = 86'400;
constexpr std::int32_t SecondsClamp = 9999;
constexpr std::int32_t WarningWindow = 90;
constexpr std::int32_t IdleSecond = 55;

bool Checking = false;  // a check of the call runs: what its output causes checks nothing

// The keyboard time-out in seconds; 16 bits, as it was always kept: above 32767 it wraps
// negative, which means no limit.
std::int16_t time_out_seconds() {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(PcboardDat.KeyboardTimeout * 60));
}

bool warning_second(std::int32_t elapsed) {
    const std::int32_t s = elapsed % 60;
    return s == 2 || s == 30 || s == IdleSecond || s == 58;
}

// The key wait counts its own seconds, once each: the time-out, and at the warning seconds
// the status line, the idle mark and, inside the last 90 seconds, a beep for the caller.
void count_key_wait(Wait& wait) {
    const std::int32_t now = seconds_since_midnight();
    std::int32_t elapsed = now - wait.start_s;
    if (elapsed < 0 || elapsed > SecondsClamp) {  // midnight passed
        elapsed = 0;
        wait.start_s = now;
    }
    if (elapsed == wait.last_s) return;
    const std::int16_t limit = time_out_seconds();
    if (limit > 0 && elapsed >= limit) return keyboard_time_expired();
    if (warning_second(elapsed)) {
        draw_status_line(status_layout::Normal);
        if (elapsed >= IdleSecond) {
            if (ChatActive) {
                wait.start_s = now;  // no inactivity counts during chat
            } else {
                set_activity('0');
            }
        }
        if (limit > 0 && limit - elapsed < WarningWindow) beep();
    }
    wait.last_s = elapsed;
}

// The next minute of the clock, when the time limit may run out.
std::int32_t next_minute() {
    return (seconds_since_midnight() / 60 + 1) * 60;
}

// The second of the day the key wait next has something to do, with no key, line or signal
// before it: its next warning second or its time-out, or the next minute.
std::int32_t next_key_wait_second(const Wait& wait) {
    const std::int16_t limit = time_out_seconds();
    std::int32_t elapsed = wait.last_s + 1;
    while (!warning_second(elapsed) && !(limit > 0 && elapsed >= limit)) ++elapsed;
    return std::min(wait.start_s + elapsed, next_minute());
}

// Seconds since a wait's start, across midnight.
std::int32_t seconds_waited(const Wait& wait) {
    const std::int32_t now = seconds_since_midnight();
    return now >= wait.start_s ? now - wait.start_s : now + SecondsPerDay - wait.start_s;
}

// Any other wait has its time-out counted from its start.
void time_out_other_wait(const Wait& wait) {
    const std::int16_t limit = time_out_seconds();
    if (limit > 0 && seconds_waited(wait) >= limit) keyboard_time_expired();
}

// Any other wait next has something to do at its time-out or the next minute; counted on
// from now, so that past midnight it is never late.
std::int32_t next_other_wait_second(const Wait& wait) {
    const std::int16_t limit = time_out_seconds();
    if (limit <= 0) return next_minute();
    const std::int32_t due = seconds_since_midnight() + std::max(0, limit - seconds_waited(wait));
    return std::min(due, next_minute());
}

void check_alone(void (*check)()) {
    if (Checking) return;
    const ReentryGuard guard(Checking);
    check();
}

}  // namespace

void init_call_watch() {
    Checking = false;
}

bool watch_wait(Wait& wait) {
    wait.next_s = -1;
    if (Checking) return false;
    const ReentryGuard guard(Checking);
    end_call_if_time_used_up();
    // The host's request to end the call goes where carrier loss goes. The key wait looks at
    // the carrier itself, after the sysop's keys (Hooks.on_line_dead).
    if (pc::host_stop_pending() != pc::HostStop::None || (!wait.for_key && !com_carrier())) {
        end_call_if_line_lost();
    }
    follow_terminal_rows();
    if (CallOver) return true;
    if (wait.for_key) {
        count_key_wait(wait);
        if (!CallOver) wait.next_s = next_key_wait_second(wait);
    } else {
        time_out_other_wait(wait);
        if (!CallOver) wait.next_s = next_other_wait_second(wait);
    }
    return true;
}

void watch_support_wait(std::int32_t started_s) {
    Wait wait{.start_s = started_s};
    watch_wait(wait);
}

void check_carrier() {
    check_alone(end_call_if_line_lost);
}

void check_time_exceeded() {
    check_alone(end_call_if_time_used_up);
}
