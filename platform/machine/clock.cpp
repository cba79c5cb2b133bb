// The PC clock from the host's local time.
#include "platform/machine/clock.h"

#include <time.h>

#include <algorithm>
#include <utility>

#include "platform/machine/multitasker.h"

namespace pc {

namespace {

// The host clock through clock_gettime, which a faked clock (faketime) moves.
std::chrono::system_clock::time_point host_now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

ClockSource source;

struct LocalNow {
    tm fields{};
    int milliseconds = 0;
};

LocalNow local_now() {
    using namespace std::chrono;
    const system_clock::time_point now = source ? source() : host_now();
    const auto since_epoch = duration_cast<milliseconds>(now.time_since_epoch());
    const auto whole = floor<seconds>(since_epoch);
    // A waiting program reads the clock many times a second: the local time of a second
    // is worked out once.
    static time_t known_second = -1;
    static tm known_fields{};
    const time_t seconds_value = static_cast<time_t>(whole.count());
    if (seconds_value != known_second) {
        localtime_r(&seconds_value, &known_fields);
        if (known_fields.tm_sec > 59) known_fields.tm_sec = 59;  // a leap second: the last one
        known_second = seconds_value;
    }
    LocalNow local;
    local.fields = known_fields;
    local.milliseconds = static_cast<int>((since_epoch - whole).count());
    return local;
}

constexpr std::uint64_t TicksPerDay = 1573040;
constexpr std::uint64_t MsPerDay = 86'400'000;

std::uint64_t millis_since_midnight(const LocalNow& now) {
    return ((now.fields.tm_hour * 60ULL + now.fields.tm_min) * 60ULL +
            static_cast<std::uint64_t>(now.fields.tm_sec)) *
               1000ULL +
           static_cast<std::uint64_t>(now.milliseconds);
}

// A caller that reads the ticks again within this time is polling: it waits a little.
constexpr long PollGapNanoseconds = 1'000'000;
timespec last_tick_read{};

// On the host's clock the count cannot change before its next tick, so the poller rests
// until then. A clock of the tests' own moves at every reading, not with the host's time:
// the rest is then only the poll gap.
int rest_of_tick_ms() {
    if (source) return static_cast<int>(PollGapNanoseconds / 1'000'000);
    const std::uint64_t now = millis_since_midnight(local_now());
    const std::uint64_t next_tick = now * TicksPerDay / MsPerDay + 1;
    const std::uint64_t due = (next_tick * MsPerDay + TicksPerDay - 1) / TicksPerDay;
    return static_cast<int>(std::max<std::uint64_t>(due - now, 1));
}

void rest_when_polled() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long gap = (now.tv_sec - last_tick_read.tv_sec) * 1'000'000'000LL +
                          (now.tv_nsec - last_tick_read.tv_nsec);
    if (gap >= 0 && gap < PollGapNanoseconds) {
        rest(rest_of_tick_ms());  // a wait on the clock: the screen is drawn meanwhile
        clock_gettime(CLOCK_MONOTONIC, &now);
    }
    last_tick_read = now;
}

}  // namespace

int ms_until_time_of_day(std::int64_t ms_of_day) {
    constexpr auto Day = static_cast<std::int64_t>(MsPerDay);
    const auto now = static_cast<std::int64_t>(millis_since_midnight(local_now()));
    const std::int64_t ahead = ((ms_of_day - now) % Day + Day) % Day;
    if (ahead > Day / 2) return 0;  // already passed
    if (source)
        return static_cast<int>(std::min<std::int64_t>(ahead, PollGapNanoseconds / 1'000'000));
    return static_cast<int>(ahead);
}

std::int64_t host_coarse_ms() {
    return host_coarse_ticks() / 1'000'000;
}

std::int64_t host_coarse_ticks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void set_clock_source(ClockSource new_source) {
    source = std::move(new_source);
}

DosDate dos_get_date() {
    const tm fields = local_now().fields;
    return {static_cast<std::uint16_t>(fields.tm_year + 1900),
            static_cast<std::uint8_t>(fields.tm_mon + 1), static_cast<std::uint8_t>(fields.tm_mday),
            static_cast<std::uint8_t>(fields.tm_wday)};
}

DosTime dos_get_time() {
    const LocalNow now = local_now();
    return {static_cast<std::uint8_t>(now.fields.tm_hour),
            static_cast<std::uint8_t>(now.fields.tm_min),
            static_cast<std::uint8_t>(now.fields.tm_sec),
            static_cast<std::uint8_t>(now.milliseconds / 10)};
}

std::uint32_t bios_ticks() {
    rest_when_polled();
    return static_cast<std::uint32_t>(millis_since_midnight(local_now()) * TicksPerDay / MsPerDay);
}

}  // namespace pc
