/*
 * Checks when a registration counts as expired, which date lies a year ahead, and what an upgrade
 * writes into the user record. The functions take today's date from the clock and their data from
 * the globals UserRecord and Settings, so a test sets these up before the call. The upgrade tests
 * start from a patterned record, which lets a stray write show.
 */
#include "door/eligibility.h"

#include <gtest/gtest.h>

#include <string>

#include "common/mbf_double.h"
#include "door/registration_settings.h"
#include "support/session_state.h"
#include "tests/platform/machine/clock_fixture.h"

namespace {

// The expiry day itself counts as expired: 900101 is good on 1989-12-31 and over on 1990-01-01. A
// blank date is expired even in 1989.
struct ExpiryCase {
    const char* expiration;
    int year, month, day;
    bool expired;
};

// Both sides of the century: 80-99 are 1980-1999, 00-79 are 2000-2079.
const ExpiryCase ExpiryCases[] = {
    {"900101", 1989, 12, 31, false}, {"900101", 1990, 1, 1, true},
    {"900101", 1990, 1, 2, true},    {"991231", 2000, 1, 5, true},
    {"991231", 1999, 12, 30, false}, {"000105", 1999, 12, 31, false},
    {"000105", 2000, 1, 5, true},    {"250301", 2025, 2, 28, false},
    {"791231", 2079, 12, 30, false}, {"800101", 2079, 12, 31, true},
    {"      ", 1989, 12, 31, true},  {"000000", 2025, 6, 1, true},
    {"9O12x1", 2001, 1, 1, true},  // only the digits count: 9121, year 00
};

}  // namespace

TEST(RegistrationExpired, ComparesDatesAcrossTheCentury) {
    for (const ExpiryCase& c : ExpiryCases) {
        SteppingClock clock(c.year, c.month, c.day);
        UserRecord.set_text(userrec::ExpirationDate, c.expiration);
        EXPECT_EQ(registration_expired(), c.expired)
            << c.expiration << " on " << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(NextYearDate, KeepsMonthAndDayOfToday) {
    // Month and day are carried over as they are, so 1992-02-29 gives 930229, a day 1993 does not
    // have; 1999 wraps to 00.
    struct {
        int year, month, day;
        const char* next;
    } cases[] = {{1992, 2, 29, "930229"},
                 {1999, 7, 4, "000704"},
                 {2025, 12, 31, "261231"},
                 {1989, 12, 21, "901221"}};
    for (const auto& c : cases) {
        SteppingClock clock(c.year, c.month, c.day);
        EXPECT_EQ(next_year_date(), c.next);
    }
}

class UpgradeUser : public ::testing::Test {
  protected:
    void SetUp() override {
        init_shared_session_state();
        // Repeats after 256 bytes at the earliest, because 7 is odd: 3, 10, 17 and so on, with 37
        // * 7 + 3 = 262 cut to 6.
        for (std::size_t i = 0; i < UserRecord.bytes.size(); ++i)
            UserRecord.bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        before_ = UserRecord;
        Settings = default_settings();
    }
    ByteImage<userrec::Size> before_;
};

TEST_F(UpgradeUser, SetsEveryRegistrationFieldAndNothingElse) {
    Settings.set_file_credits(-2);
    Settings.set_file_debits(300);
    MbfDouble daily{0, 0, 1, 2, 3, 4, 5, 0x90}, down{0, 0, 9, 8, 7, 6, 5, 0x88},
        up{0, 0, 0, 0, 0, 0, 0x20, 0x95};
    Settings.set_daily_byte_debit(daily);
    Settings.set_total_download_debit(down);
    Settings.set_total_upload_credit(up);
    SteppingClock clock(1999, 6, 15);

    upgrade_user(95, ConfFlags{0x07, 0, 0, 0, 0x80});

    ByteImage<userrec::Size> want = before_;
    // Offsets are written as numbers, not taken from userrec, so a wrong field constant would show
    // here.
    want.set_u8(107, 95);
    want.set_i16(111, -2);
    want.set_i16(113, 300);
    want.set_mbf(115, daily);
    want.set_text(Field{185, 6}, "000615");
    std::copy_n(ConfFlags{0x07, 0, 0, 0, 0x80}.begin(), 5, want.bytes.begin() + 193);
    want.set_mbf(208, down);
    want.set_mbf(216, up);
    EXPECT_EQ(UserRecord.bytes, want.bytes);
}

TEST_F(UpgradeUser, ReplacesCountersAndConferencesRatherThanAdding) {
    UserRecord.set_i16(userrec::UploadCount, 7);
    UserRecord.bytes[userrec::ConfRegFlags] = 0x20;  // conference 5
    SteppingClock clock(2025, 3, 1);

    upgrade_user(Settings.user_level(), conf_string_to_flags("XX"));

    EXPECT_EQ(UserRecord.i16(userrec::UploadCount), 0);
    // 0x03 is conferences 0 and 1; adding to the old flag would give 0x23.
    EXPECT_EQ(UserRecord.bytes[userrec::ConfRegFlags], 0x03);
    EXPECT_EQ(UserRecord.mbf(userrec::TotalUploadBytes), MbfDouble{});
    EXPECT_EQ(UserRecord.u8(userrec::ExpiredLevel), before_.u8(userrec::ExpiredLevel));
    EXPECT_EQ(UserRecord.text(userrec::ExpirationDate), "260301");
}

TEST_F(UpgradeUser, UpgradedCallerHasNotExpiredUntilTheSameDayNextYear) {
    {
        // The blocks end one clock before the next is made, while the stored date, 001231, stays
        // in UserRecord.
        SteppingClock clock(1999, 12, 31);
        upgrade_user(80, {});
    }
    {
        SteppingClock clock(2000, 12, 30);
        EXPECT_FALSE(registration_expired());
    }
    SteppingClock clock(2000, 12, 31);
    EXPECT_TRUE(registration_expired());
}
