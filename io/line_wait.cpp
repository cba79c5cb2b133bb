// Waits on the caller's line that end with the call.
#include "io/line_wait.h"

#include "io/hooks.h"
#include "io/serial_port.h"
#include "platform/host_signals.h"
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

}  // namespace

std::int16_t keyboard_time_out_seconds() {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(PcboardDat.KeyboardTimeout * 60));
}

LineWait::LineWait()
    : outermost_(Depth == 0),
      started_s_(seconds_since_midnight()),
      progress_ms_(millis_since_midnight()) {
    ++Depth;
}

LineWait::~LineWait() {
    --Depth;
}

bool LineWait::go_on(bool progress) {
    if (CallOver && LineGivenUp) return false;
    yield_time_slice();
    const std::int32_t now = millis_since_midnight();
    if (progress) progress_ms_ = now;
    if (outermost_) check_call();
    if (since(progress_ms_, now, MsPerDay) < StalledMs || (outermost_ && !CallOver)) return true;
    if (CallOver) LineGivenUp = true;
    return false;
}

void LineWait::check_call() {
    Hooks.check_time_exceeded();
    if (pc::host_stop_pending() != pc::HostStop::None || !com_carrier()) Hooks.check_carrier();
    const std::int16_t limit = keyboard_time_out_seconds();
    const std::int32_t waited = since(started_s_, seconds_since_midnight(), MsPerDay / 1000);
    if (!CallOver && limit > 0 && waited >= limit) Hooks.keyboard_time_expired();
}

void init_line_waits() {
    Depth = 0;
    LineGivenUp = false;
}
