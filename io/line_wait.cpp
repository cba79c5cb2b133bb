// Waits on the caller's line that end with the call.
#include "io/line_wait.h"

#include "io/hooks.h"
#include "io/serial_port.h"
#include "platform/host/host_signals.h"
#include "support/date_time.h"
#include "support/session_state.h"
#include "support/timing.h"

namespace {

// How long a line may take nothing once the call is over, or while a check's own output
// waits, before that output is dropped.
constexpr std::int32_t StalledMs = 2000;
constexpr std::int32_t MsPerDay = 86'400'000;

int Depth = 0;
bool LineGivenUp = false;  // the call is over and the line took nothing: drop at once

std::int32_t since(std::int32_t start, std::int32_t now, std::int32_t day) {
    return now >= start ? now - start : now + day - start;  // midnight passed
}

void check_call(std::int32_t started_s) {
    Hooks.check_time_exceeded();
    if (pc::host_stop_pending() != pc::HostStop::None || !com_carrier()) Hooks.check_carrier();
    const std::int16_t limit = keyboard_time_out_seconds();
    const std::int32_t waited = since(started_s, seconds_since_midnight(), MsPerDay / 1000);
    if (!CallOver && limit > 0 && waited >= limit) Hooks.keyboard_time_expired();
}

}  // namespace

std::int16_t keyboard_time_out_seconds() {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(PcboardDat.KeyboardTimeout * 60));
}

LineWait::LineWait()
    : outermost_(Depth == 0),
      started_s_(seconds_since_midnight()),
      progress_ms_(millis_since_midnight()),
      saw_call_over_(CallOver) {
    ++Depth;
}

LineWait::~LineWait() {
    --Depth;
}

bool line_given_up() {
    return CallOver && LineGivenUp;
}

bool LineWait::go_on(bool progress) {
    if (line_given_up()) return false;
    yield_time_slice();
    if (outermost_) check_call(started_s_);
    const std::int32_t now = millis_since_midnight();
    // The line's time to take the rest runs from its last progress or the call's end.
    if (progress || (CallOver && !saw_call_over_)) progress_ms_ = now;
    saw_call_over_ = CallOver;
    if (since(progress_ms_, now, MsPerDay) < StalledMs || (outermost_ && !CallOver)) return true;
    if (CallOver) LineGivenUp = true;
    return false;
}

void check_call_while_waiting(std::int32_t started_s) {
    if (Depth != 0) return;
    ++Depth;  // as a line wait: the checks' own output waits as an inner one
    struct Leave {
        ~Leave() { --Depth; }
    } leave;
    check_call(started_s);
}

void init_line_waits() {
    Depth = 0;
    LineGivenUp = false;
}
