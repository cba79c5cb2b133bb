/*
 * Counts the minutes of a call and books the part that falls on the current day in the user
 * record.
 */
#include "session/door_exit.h"
#include "support/minute_words.h"
#include "support/session_state.h"

namespace {

constexpr std::int32_t MinutesPerDay = 1440;

}  // namespace

CallMinutes call_minutes(std::int16_t start, std::int16_t now) {
    // Both end minutes count: from 1430 to 10 this gives -1419, corrected below to 21, of which 11
    // belong to today.
    std::int16_t used = saturated_minutes(now - start + 1);
    if (now < start) {  // the call ran past midnight
        start = 0;
        used = saturated_minutes(used + MinutesPerDay);
    }
    return {used, saturated_minutes(now - start + 1)};
}

CallMinutes account_daily_minutes(std::string_view today, std::int16_t now) {
    // The old date must be compared before it is replaced; a new day starts its total at 0.
    if (UserRecord.text(userrec::LastDateOn) != today) {
        UserRecord.set_text(userrec::LastDateOn, today);
        UserRecord.set_i16(userrec::ElapsedToday, 0);
    }
    UserRecord.set_text(userrec::LastTimeOn, PcboardSys.text(pcbsys::LogonTime));
    CallMinutes minutes = call_minutes(PcboardSys.i16(pcbsys::LogonMinute), now);
    // Credited minutes are taken off, so they do not use up the day's time.
    UserRecord.set_i16(userrec::ElapsedToday,
                       saturated_minutes(UserRecord.i16(userrec::ElapsedToday) + minutes.today -
                                         PcboardSys.i16(pcbsys::CreditMinutes)));
    return minutes;
}
