/*
 * Checks how a call's minutes are counted and added to the caller's total for the day.
 * call_minutes gives the minutes of the whole call and the part that falls on the current day;
 * account_daily_minutes puts that part, less the credit, into the user record and returns the
 * counts.
 */
#include <gtest/gtest.h>

#include "session/door_exit.h"
#include "support/session_state.h"

namespace {

constexpr std::int16_t at(int hour, int minute) {
    return static_cast<std::int16_t>(hour * 60 + minute);
}

// The minute begun counts as a whole one: 23:40 to 23:50 is 10 + 1 = 11, and 23:40 to 0:05 is 25 +
// 1 = 26, of which 5 + 1 = 6 are today's.
TEST(CallMinutes, WholeCallAndTodaysPart) {
    struct {
        std::int16_t start;
        std::int16_t now;
        std::int16_t used;
        std::int16_t today;
    } cases[] = {
        {at(23, 40), at(23, 50), 11, 11},
        {at(23, 40), at(0, 5), 26, 6},  // past midnight: only the new day's minutes count today
        {at(14, 5), at(14, 5), 1, 1},
        {-32768, 1439, 32767, 32767},  // a logon minute out of range: the sum stops at the top
    };
    for (const auto& c : cases) {
        CallMinutes m = call_minutes(c.start, c.now);
        EXPECT_EQ(m.used, c.used) << c.start << " " << c.now;
        EXPECT_EQ(m.today, c.today) << c.start << " " << c.now;
    }
}

class DailyMinutes : public ::testing::Test {
  protected:
    void SetUp() override {
        init_shared_session_state();
        PcboardSys.set_i16(pcbsys::LogonMinute, at(23, 40));
        PcboardSys.set_text(pcbsys::LogonTime, "23:40");
        PcboardSys.set_i16(pcbsys::CreditMinutes, 2);
        UserRecord.set_text(userrec::LastDateOn, "891231");
        UserRecord.set_text(userrec::LastTimeOn, "08:00");
        UserRecord.set_i16(userrec::ElapsedToday, 30);
    }
};

TEST_F(DailyMinutes, SameDayAddsTheCallLessCredit) {
    EXPECT_EQ(account_daily_minutes("891231", at(23, 50)).used, 11);
    EXPECT_EQ(UserRecord.text(userrec::LastDateOn), "891231");
    EXPECT_EQ(UserRecord.text(userrec::LastTimeOn), "23:40");
    EXPECT_EQ(UserRecord.i16(userrec::ElapsedToday), 30 + 11 - 2);
}

TEST_F(DailyMinutes, MinutesTodayStopAtTheTopOfTheWord) {
    // Taking off this credit gives 30 + 11 + 32768 = 32809, too much for 16 bits.
    PcboardSys.set_i16(pcbsys::CreditMinutes, -32768);
    account_daily_minutes("891231", at(23, 50));
    EXPECT_EQ(UserRecord.i16(userrec::ElapsedToday), 32767);
}

// The date differs from the 891231 in the record, so the 30 minutes stored there are dropped.
TEST_F(DailyMinutes, ANewDayStartsFromZero) {
    EXPECT_EQ(account_daily_minutes("900101", at(0, 5)).used, 26);
    EXPECT_EQ(UserRecord.text(userrec::LastDateOn), "900101");
    EXPECT_EQ(UserRecord.i16(userrec::ElapsedToday), 6 - 2);
}

}  // namespace
