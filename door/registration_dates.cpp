#include <cstdint>
#include <string>

#include "door/eligibility.h"
#include "platform/machine/clock.h"
#include "support/date_time.h"
#include "support/number_text.h"
#include "support/session_state.h"

namespace {

// YYMMDD as a number with its century in front, so that numeric order is time order
// across 2000: years 80-99 are 1980-1999, 00-79 are 2000-2079.
std::int32_t with_century(std::int32_t yymmdd) {
    constexpr std::int32_t FirstYearOf1900s = 80;
    return (yymmdd / 10000 >= FirstYearOf1900s ? 19000000 : 20000000) + yymmdd;
}

}  // namespace

bool registration_expired() {
    std::string today = today_year().str() + today_month().str() + today_day().str();
    std::int32_t t = digits_to_long(today);
    // Only the digits count; a field without any (blanks, zeros) holds no date.
    std::int32_t e = digits_to_long(UserRecord.text(userrec::ExpirationDate));
    return e == 0 || with_century(e) <= with_century(t);
}

LString<6> next_year_date() {
    std::uint16_t year = pc::dos_get_date().year;
    std::string date = two_digits(static_cast<std::uint16_t>(year - 1899)).str() +
                       today_month().str() + today_day().str();
    return std::string_view(date);
}
