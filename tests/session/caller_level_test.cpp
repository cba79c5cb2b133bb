/*
 * Checks how the caller's record is read from USERS at the start and written back at the end. The
 * CallerLevel tests build a board directory of two records, load the second through load_caller
 * and look at the effective level, the name and, after save_caller, the whole file. The last test
 * checks when the caller log may be written.
 */
#include "session/caller_level.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/machine/clock_fixture.h"
#include "tests/session/board_files.h"
#include "tests/session/session_board.h"

namespace {

// The level is 50 while the subscription runs and 10 once it has expired, so the resulting level
// tells which was chosen.
UserImage subscriber(const char* expires) {
    UserImage record = sample_user(2);
    record.set_text(userrec::UserName, "SAMPLE ONE");
    record.set_u8(userrec::SecurityLevel, 50);
    record.set_u8(userrec::ExpiredLevel, 10);
    record.set_text(userrec::ExpirationDate, expires);
    return record;
}

class CallerLevel : public ::testing::Test {
  protected:
    void start(const char* expires, bool subscription_mode) {
        board.reset();  // its console steps down before the next one takes over
        board = std::make_unique<BoardFiles>(
            std::vector<UserImage>{sample_user(1), subscriber(expires)});
        // Set after BoardFiles is built, because its constructor resets the session state, and
        // before load_caller, which needs them.
        PcboardDat.SubscriptionMode = subscription_mode;
        PcboardSys.set_u16(pcbsys::UserRecordNumber, 2);
        PcboardSys.set_text(pcbsys::FullName, "SAMPLE ONE");
        load_caller();
    }
    // The environment belongs to the process, so a value left here would reach later tests.
    void TearDown() override { unsetenv("EXTCONF"); }
    std::unique_ptr<BoardFiles> board;
};

// In these rows the years 80 to 99 belong to the 1900s and 00 and 05 to the 2000s, so on
// 2000-01-05 the date 991231 is past although it is greater as text. Without SubscriptionMode an
// old date changes nothing.
TEST_F(CallerLevel, SubscriptionExpiryAcrossTheCentury) {
    struct {
        int year, month, day;
        const char* expires;
        bool subscription_mode;
        std::uint16_t level;
    } cases[] = {
        {1990, 1, 5, "891231", true, 10},
        {1990, 1, 5, "891231", false, 50},
        {1990, 1, 5, "000000", true, 50},    // no expiry date
        {1990, 1, 5, "900105", true, 50},    // expires today: still valid
        {2000, 1, 5, "991231", true, 10},    // ran out in 1999
        {1999, 12, 31, "000105", true, 50},  // runs out in 2000
        {2005, 6, 1, "050531", true, 10},    // a date of 2000-2009 is a date
        {2005, 6, 1, "050601", true, 50},
        {2079, 12, 31, "800101", true, 10},  // 1980 is long past, whatever the text order
    };
    for (const auto& c : cases) {
        SteppingClock clock(c.year, c.month, c.day, 12, 0, 0, 0);
        start(c.expires, c.subscription_mode);
        EXPECT_EQ(EffectiveLevel, c.level) << c.expires << " on " << c.year << "-" << c.month;
    }
}

TEST_F(CallerLevel, RemoteCallerNameComesFromPcboardSys) {
    SteppingClock clock(1990, 1, 5, 12, 0, 0, 0);
    start("000000", false);
    EXPECT_EQ(CallerName.str(), "SAMPLE ONE");
    EXPECT_EQ(UserRecord.bytes, subscriber("000000").bytes);
}

// Conference 39 is kept without EXTCONF; from 40 on the number goes back to 0 unless EXTCONF is
// on, in small or capital letters. The value yes does not count.
TEST_F(CallerLevel, ConferencesBeyondTheRecordGoBackToZeroAtExit) {
    struct {
        const char* extconf;
        std::uint8_t conference;
        std::uint8_t kept;
    } cases[] = {
        {nullptr, 45, 0}, {"on", 45, 45}, {"ON", 40, 40}, {"yes", 40, 0}, {nullptr, 39, 39}};
    for (const auto& c : cases) {
        SteppingClock clock(1990, 1, 5, 12, 0, 0, 0);
        start("000000", false);
        if (c.extconf)
            setenv("EXTCONF", c.extconf, 1);
        else
            unsetenv("EXTCONF");
        PcboardSys.set_u8(pcbsys::Conference, c.conference);
        UserRecord.set_u8(userrec::LastConference, c.conference);
        save_caller();
        EXPECT_EQ(PcboardSys.u8(pcbsys::Conference), c.kept) << int(c.conference);
        // Built afresh, so the comparison also shows that the other fields and the other user's
        // record are unchanged.
        UserImage written = subscriber("000000");
        written.set_u8(userrec::LastConference, c.kept);
        EXPECT_EQ(board->users(), users_bytes({sample_user(1), written})) << int(c.conference);
    }
}

// The caller log's name comes from PCBOARD.DAT, as USERS's does: nothing goes to it until
// the record read is the caller's.
using CallerLog = SessionBoard;

TEST_F(CallerLog, IsWrittenOnlyOnceTheRecordIsTheCallers) {
    CallerLogTrusted = false;  // as the reading of PCBOARD.DAT leaves it
    PcboardSys.set_text(pcbsys::FullName, "SAMPLE TWO");
    // The names differ, so the door ends with code 99 and the message goes to $door.err instead of
    // the log.
    EXPECT_EQ(exit_code_of(load_caller), 99);  // record 2 is USER 2's
    EXPECT_FALSE(std::filesystem::exists(path("CALLER")));
    EXPECT_NE(file_text("$door.err").find(" Error: Error reading USER record\r\n"),
              std::string::npos);

    PcboardSys.set_text(pcbsys::FullName, "user 2");
    // The name matches without regard to case, so load_caller does not exit, and log_event then
    // reaches the file.
    EXPECT_EQ(exit_code_of(load_caller), -1);
    log_event("Taken", false);
    EXPECT_EQ(file_text("CALLER"), log_line("      Taken"));
}

}  // namespace
