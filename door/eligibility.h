#pragma once
// Whether the caller may register now, and the registration written into UserRecord.
#include <cstdint>

#include "common/conf_flags.h"
#include "common/lstring.h"

// Shows "Checking your user level"; a caller below FullLevel always may register, one at
// or above it only when the registration has run out.
bool check_eligibility();
// The expiration date is today or earlier, or there is none.
bool registration_expired();
// Today's month and day with next year's year, YYMMDD.
LString<6> next_year_date();
// Level, conferences, file and byte counters and the new expiration date; in memory only.
void upgrade_user(std::uint8_t level, const ConfFlags& flags);
