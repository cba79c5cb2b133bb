#pragma once
// Test doubles for the door: the PC clock held at one local date and time.
#include <chrono>
#include <ctime>

#include "platform/clock.h"

class FixedClock {
public:
    FixedClock(int year, int month, int day, int hour = 12, int minute = 0) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        auto at = std::chrono::system_clock::from_time_t(std::mktime(&local));
        pc::set_clock_source([at] { return at; });
    }
    ~FixedClock() { pc::set_clock_source(nullptr); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};
