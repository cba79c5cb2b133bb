/*
 * Gives processor time back while the program waits, in the way the multitasker found at the first
 * yield understands. TaskerKind holds the probe's answer and steers the yields; the pauses are
 * built on them and decide by the clock when they are over.
 */
#include "support/timing.h"

#include "platform/host/host_signals.h"
#include "platform/machine/multitasker.h"
#include "support/date_time.h"

std::uint8_t TaskerKind = 3;
bool FastConsole = true;
void (*OnWait)(std::int32_t started_s) = nullptr;

namespace {
constexpr std::uint8_t DesqviewTasker = 0;
constexpr std::uint8_t DoubleDosTasker = 1;
constexpr std::uint8_t NoTasker = 2;
constexpr std::uint8_t NotProbed = 3;
}  // namespace

void probe_multitasker() {
    if (pc::int15_desqview_version() != 0) {
        TaskerKind = DesqviewTasker;
        FastConsole = false;  // direct screen output would bypass DESQview's windows
        return;
    }
    // Asked only when DESQview did not answer. Either outcome replaces NotProbed, so the yields do
    // not probe again.
    std::uint8_t answer = pc::int21_doubledos_query();
    TaskerKind = (answer == 1 || answer == 2) ? DoubleDosTasker : NoTasker;
}

void yield_time_slice() {
    if (TaskerKind == NotProbed) probe_multitasker();
    if (TaskerKind == DesqviewTasker) pc::int15_give_up_slice();
    if (TaskerKind == DoubleDosTasker) pc::intfe_give_up_slice();
}

void yield_until(std::int64_t ms_of_day) {
    if (TaskerKind == NotProbed) probe_multitasker();
    // Without a multitasker this returns at once, so a caller has to check the time itself and
    // loop.
    if (TaskerKind != NoTasker) pc::give_up_slice_until(ms_of_day);
}

void yield_to_second(std::int32_t second_of_day) {
    if (second_of_day < 0) return yield_time_slice();
    yield_until(std::int64_t{second_of_day} * 1000);
}

void pause_ms(std::int32_t milliseconds) {
    std::int64_t start = millis_since_midnight();
    // From 1230 a pause of 100 gives end 1330 and over 1340, the first hundredth that fails now <=
    // end. From 86399950 the end, 86400050, is never reached: the clock restarts at 0 and the
    // pause ends there.
    std::int64_t end = start + milliseconds;
    // The clock counts hundredths: the pause is over at the first one past its end.
    const std::int64_t over = (end / 10 + 1) * 10;
    std::int64_t now;
    do {
        yield_until(over);
        now = millis_since_midnight();
    } while (now <= end && now >= start);  // a clock below start has passed midnight
}

void reading_pause_ms(std::int32_t milliseconds) {
    if (!pc::host_stop_requested()) pause_ms(milliseconds);
}
