#pragma once
// Date and time from the DOS clock, as texts and counters.
#include <cstdint>

#include "common/lstring.h"

LString<2> today_month();
LString<2> today_day();
LString<2> today_year();  // year - 1900, last two digits
LString<8> today_text();  // MM-DD-YY
LString<5> now_text();    // HH:MM
std::int32_t seconds_since_midnight();
std::int32_t millis_since_midnight();
std::uint16_t minutes_since_midnight();
