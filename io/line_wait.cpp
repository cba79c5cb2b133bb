// Waits on the caller's line that end with the call.
#include "io/line_wait.h"

#include <algorithm>

#include "io/output_path.h"
#include "io/serial_port.h"
#include "support/date_time.h"
#include "support/session_state.h"
#include "support/timing.h"

namespace {

// How long a line may take nothing once the call is over, or while a wait that nothing
// watches lasts, before that output is dropped; and the longest pause between two takes of
// a line whose output still moves.
constexpr std::int32_t StalledMs = 2000;
// A take of fewer bytes after a longer pause is a trickle, not the caller reading.
constexpr std::uint64_t TrickleMost = 80;
// Looks at the line further apart than this start afresh: nothing waited on it between.
constexpr std::int32_t UnwatchedMs = 10'000;
constexpr std::int32_t MsPerDay = 86'400'000;

bool LineGivenUp = false;  // the call is over and the line took nothing: drop at once

std::int32_t since(std::int32_t start, std::int32_t now) {
    return now >= start ? now - start : now + MsPerDay - start;  // midnight passed
}

// How the line's output moves, across the waits on it: a display that fills the line waits
// many times, once for each piece of room.
struct Motion {
    std::uint64_t handed = 0;     // what the line had handed on at the last look
    std::int32_t looked_ms = -1;  // the last look
    std::int32_t taken_ms = 0;    // the last look that found the line had taken more
    std::int32_t moved_ms = 0;    // when its output last moved
};
Motion Line;

// Output moves while the line takes some at least every StalledMs, or a line's worth at
// once. A trickle after a longer pause (a full socket letting a byte through now and then)
// is no movement: the time-outs still count from when the line stood still.
void look_at_line(std::int32_t now) {
    const pc::LineProgress progress = com_progress();
    if (Line.looked_ms < 0 || since(Line.looked_ms, now) > UnwatchedMs) {
        Line = {progress.handed, now, now, now};
    } else if (progress.handed != Line.handed) {
        const std::uint64_t took = progress.handed - Line.handed;
        if (since(Line.taken_ms, now) <= StalledMs || took >= TrickleMost) Line.moved_ms = now;
        Line.handed = progress.handed;
        Line.taken_ms = now;
    }
    Line.looked_ms = now;
    // The host refused output before any wait looked: it stood still from then on.
    const std::int64_t refused_ms = std::min<std::int64_t>(progress.waited_ms, MsPerDay - 1);
    if (refused_ms > since(Line.moved_ms, now)) {
        Line.moved_ms = static_cast<std::int32_t>((now - refused_ms + MsPerDay) % MsPerDay);
    }
}

}  // namespace

LineWait::LineWait() : saw_call_over_(CallOver) {
    look_at_line(millis_since_midnight());
}

bool line_given_up() {
    return CallOver && LineGivenUp;
}

bool LineWait::go_on() {
    if (line_given_up()) return false;
    // Sleeps to the watch's next second: the line wakes the PC when its output moves. Once
    // the call is over the line's stall is timed at every tick.
    yield_to_second(CallOver ? -1 : wait_.next_s);
    take_local_stop_key();
    look_at_line(millis_since_midnight());
    // The keyboard time-out counts from the moment output stopped moving.
    wait_.start_s = Line.moved_ms / 1000;
    const bool watched = Hooks.on_wait(wait_);
    const std::int32_t now = millis_since_midnight();
    // The line's time to take the rest runs from its last movement or the call's end.
    if (CallOver && !saw_call_over_) Line.moved_ms = now;
    saw_call_over_ = CallOver;
    if (since(Line.moved_ms, now) < StalledMs || (watched && !CallOver)) return true;
    if (CallOver) LineGivenUp = true;
    return false;
}

void init_line_waits() {
    LineGivenUp = false;
    Line = {};
}
