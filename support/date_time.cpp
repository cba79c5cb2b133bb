/*
 * Turns fresh readings of the DOS clock into short texts and counts since midnight. The counts
 * start again from 0 at midnight, so a later reading can be the smaller one.
 */
#include "support/date_time.h"

#include <string>

#include "platform/machine/clock.h"
#include "support/number_text.h"

LString<2> today_month() {
    return two_digits(pc::dos_get_date().month);
}
LString<2> today_day() {
    return two_digits(pc::dos_get_date().day);
}
LString<2> today_year() {
    // 2005 gives 105, shown as 05.
    return two_digits(static_cast<std::uint16_t>(pc::dos_get_date().year - 1900));
}

LString<8> today_text() {
    std::string text = today_month().str() + "-" + today_day().str() + "-" + today_year().str();
    return std::string_view(text);
}

LString<5> now_text() {
    // One reading serves both parts, so hour and minute belong to the same moment.
    pc::DosTime now = pc::dos_get_time();
    std::string text = two_digits(now.hour).str() + ":" + two_digits(now.minute).str();
    return std::string_view(text);
}

std::int32_t seconds_since_midnight() {
    pc::DosTime now = pc::dos_get_time();
    return now.hour * 3600 + now.minute * 60 + now.second;
}

std::int32_t millis_since_midnight() {
    pc::DosTime now = pc::dos_get_time();
    // Moves in steps of 10 ms; the day's last value, 86399990, fits 32 bits.
    return now.hour * 3600000 + now.minute * 60000 + now.second * 1000 + now.hundredths * 10;
}

std::uint16_t minutes_since_midnight() {
    pc::DosTime now = pc::dos_get_time();
    return static_cast<std::uint16_t>(now.hour * 60 + now.minute);
}
