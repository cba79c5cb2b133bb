// Waits on the caller's line that end with the call.
#include "io/line_wait.h"

#include "io/output_path.h"
#include "support/date_time.h"
#include "support/session_state.h"
#include "support/timing.h"

namespace {

// How long a line may take nothing once the call is over, or while a wait that nothing
// watches lasts, before that output is dropped.
constexpr std::int32_t StalledMs = 2000;
constexpr std::int32_t MsPerDay = 86'400'000;

bool LineGivenUp = false;  // the call is over and the line took nothing: drop at once

std::int32_t since(std::int32_t start, std::int32_t now) {
    return now >= start ? now - start : now + MsPerDay - start;  // midnight passed
}

}  // namespace

LineWait::LineWait()
    : wait_{.start_s = seconds_since_midnight()},
      progress_ms_(millis_since_midnight()),
      saw_call_over_(CallOver) {}

bool line_given_up() {
    return CallOver && LineGivenUp;
}

bool LineWait::go_on(bool progress) {
    if (line_given_up()) return false;
    yield_time_slice();
    take_local_stop_key();
    const bool watched = Hooks.on_wait(wait_);
    const std::int32_t now = millis_since_midnight();
    // The line's time to take the rest runs from its last progress or the call's end.
    if (progress || (CallOver && !saw_call_over_)) progress_ms_ = now;
    saw_call_over_ = CallOver;
    if (since(progress_ms_, now) < StalledMs || (watched && !CallOver)) return true;
    if (CallOver) LineGivenUp = true;
    return false;
}

void init_line_waits() {
    LineGivenUp = false;
}
