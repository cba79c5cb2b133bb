#pragma once
// The PC clock: DOS date and time (21h functions 2Ah, 2Ch) and the BIOS tick count (1Ah).
#include <chrono>
#include <cstdint>
#include <functional>

namespace pc {

struct DosDate {
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
    std::uint8_t weekday;  // 0 = Sunday
};
struct DosTime {
    std::uint8_t hour;
    std::uint8_t minute;
    std::uint8_t second;
    std::uint8_t hundredths;
};

DosDate dos_get_date();
DosTime dos_get_time();
// Ticks since midnight, 1573040 a day (about 18.2 a second). Polling it in a tight loop
// rests inside (pc::rest) until the count can next change, so a program that waits on the
// tick count costs no CPU, and the sysop's screen shows what it wrote meanwhile.
std::uint32_t bios_ticks();

// Milliseconds from now until the PC's time of day reaches ms_of_day (since midnight, any
// day's count: taken modulo a day); 0 when that time passed less than half a day ago. On a
// clock of the tests' own, which moves at every reading, at most a millisecond.
int ms_until_time_of_day(std::int64_t ms_of_day);

// The host's monotonic clock at its coarse resolution (a few ms), in ms: cheap enough to
// read at every interrupt window, for work done at most once per host tick.
std::int64_t host_coarse_ms();
// The same clock as a count that moves at each of its ticks (ns), cheaper still to read.
std::int64_t host_coarse_ticks();

// Local wall-clock time the PC reads; unset means the host clock (tests set their own).
using ClockSource = std::function<std::chrono::system_clock::time_point()>;
void set_clock_source(ClockSource source);

}  // namespace pc
