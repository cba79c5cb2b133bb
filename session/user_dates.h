#pragma once
// YYMMDD dates of the user record, ordered across the century: years 80-99 are 1980-1999,
// 00-79 are 2000-2079. Dates whose year is not two digits keep the plain text order.
#include <string_view>

// True when date a lies before date b (both YYMMDD, only the first 6 characters count).
bool user_date_before(std::string_view a, std::string_view b);

// An expiration field that holds no date: one beginning with "0" that is not a date of
// 2000-2009 (000000 is the usual form).
bool no_expiration_date(std::string_view date);
