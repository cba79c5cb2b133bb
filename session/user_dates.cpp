/*
 * Orders six-character dates by putting the century in front, and tells expiration fields without
 * a date from real ones.
 */
#include "session/user_dates.h"

#include <string>

namespace {

bool year_digits(std::string_view date) {
    return date.size() >= 2 && date[0] >= '0' && date[0] <= '9' && date[1] >= '0' && date[1] <= '9';
}

// The date with its century in front, so that text order is time order.
std::string with_century(std::string_view date) {
    // Needs a non-empty date, which year_digits ensures. "991231" becomes "19991231" and so sorts
    // before "20000101".
    return (date[0] >= '8' ? "19" : "20") + std::string(date);
}

}  // namespace

bool user_date_before(std::string_view a, std::string_view b) {
    a = a.substr(0, 6);
    b = b.substr(0, 6);
    if (year_digits(a) && year_digits(b)) return with_century(a) < with_century(b);
    return a < b;
}

bool no_expiration_date(std::string_view date) {
    date = date.substr(0, 6);
    if (date.empty() || date[0] != '0') return false;
    bool digits =
        date.size() == 6 && date.find_first_not_of("0123456789") == std::string_view::npos;
    // "050101" is a real date and gives false; "000000" and a lone "0" give true.
    return !digits || date == "000000";
}
