#pragma once
// The PC clock for tests: local times as instants, and a clock that stands at a given
// local time and moves on by a step at every reading (a step of 0 holds it still).
#include <chrono>
#include <ctime>

#include "platform/machine/clock.h"

// The instant that local time shows as the given fields.
inline std::chrono::system_clock::time_point local_instant(int year, int month, int day,
                                                           int hour = 12, int minute = 0,
                                                           int second = 0, int millis = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) +
           std::chrono::milliseconds(millis);
}

class SteppingClock {
  public:
    SteppingClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0,
                  int hundredths = 0, std::chrono::milliseconds step = {})
        : step_(step),
          now_(local_instant(year, month, day, hour, minute, second, hundredths * 10)) {
        pc::set_clock_source([this] {
            auto shown = now_;
            now_ += step_;
            return shown;
        });
    }
    ~SteppingClock() { pc::set_clock_source(nullptr); }
    std::chrono::system_clock::time_point now() const { return now_; }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

  private:
    std::chrono::milliseconds step_;
    std::chrono::system_clock::time_point now_;
};
