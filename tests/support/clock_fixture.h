/*
 * Replaces the program's clock source for as long as a SteppingClock object lives, so waits and
 * time stamps can be tested without real time passing.
 */
#pragma once
// A PC clock that stands at a given local time and moves on by a step at every reading.
#include <chrono>
#include <ctime>

#include "platform/clock.h"

// The clock source holds this object's address, so copying is forbidden and the destructor removes
// the source. With the default step of zero the time stands still.
class SteppingClock {
  public:
    SteppingClock(int year, int month, int day, int hour, int minute, int second, int hundredths,
                  std::chrono::milliseconds step = {})
        : step_(step) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // Lets mktime work out whether daylight saving time applies.
        local.tm_isdst = -1;
        now_ = std::chrono::system_clock::from_time_t(std::mktime(&local)) +
               std::chrono::milliseconds(hundredths * 10);
        pc::set_clock_source([this] {
            // The time is handed out before the step, so the first reading is the start time.
            auto shown = now_;
            now_ += step_;
            return shown;
        });
    }
    ~SteppingClock() { pc::set_clock_source(nullptr); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

  private:
    std::chrono::milliseconds step_;
    std::chrono::system_clock::time_point now_;
};
