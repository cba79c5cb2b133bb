/*
 * Checks the arithmetic of the call's minutes: those used, those left, those until the board's
 * event, and what happens as they run out. Times are minutes of the day in 16-bit fields, set by
 * logon and event_at, while set_time moves the clock. The functions under test read and update
 * this shared state, so a later call in a test works with the limit and credit left by an earlier
 * one.
 */
#include "services/time_limits.h"

#include "services_fixture.h"
#include "support/saved_text.h"

namespace {

class TimeLimitsTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        savestr(PcboardDat.CallerLogName, "CALLER");
    }
    // The logon time is stored as a minute of the day: 23:50 becomes 1430.
    void logon(int hour, int minute, int limit) {
        PcboardSys.set_i16(pcbsys::LogonMinute, static_cast<std::int16_t>(hour * 60 + minute));
        PcboardSys.set_i16(pcbsys::TimeLimit, static_cast<std::int16_t>(limit));
    }
    void event_at(const char* time, int lead) {
        PcboardDat.EventActive = true;
        PcboardDat.EventTime = time;
        PcboardDat.EventLeadMinutes = static_cast<std::int16_t>(lead);
    }
    static std::string log_line(const std::string& text) {
        std::string line = "      " + text;
        line.resize(62, ' ');
        return line + "\r\n";
    }
};

TEST_F(TimeLimitsTest, MinutesCountOnPastMidnight) {
    logon(23, 50, 60);
    PcboardSys.set_i16(pcbsys::Adjustment1, 2);
    PcboardSys.set_i16(pcbsys::Adjustment2, 3);
    PcboardSys.set_i16(pcbsys::CreditMinutes, -1);
    set_time(0, 10);
    // The clock's minute 10 lies before the logon minute 1430, so a day is added: 10 + 1440 - 1430
    // = 20.
    EXPECT_EQ(minutes_used(), 20);
    set_time(0, 10);
    EXPECT_EQ(minutes_left(), 60 - 20 + 2 + 3 - 1);
    EXPECT_EQ(PcboardSys.i16(pcbsys::MinutesLeft), 44);
}

TEST_F(TimeLimitsTest, MinutesToEventCountOnPastMidnight) {
    // Without an active event the answer is 9999, and event_check finds nothing due.
    EXPECT_EQ(minutes_to_event(), 9999);
    EXPECT_FALSE(event_check(true));
    logon(23, 50, 60);
    event_at("02:00", 5);
    set_time(23, 55);
    // The event falls after midnight: 1560 - 1435 = 125 minutes, less the 5 of lead time.
    EXPECT_EQ(minutes_to_event(), 120);
    event_at("xx:3y", 0);  // characters that are not digits count as 0
    set_time(0, 0);
    EXPECT_EQ(minutes_to_event(), 1440 - 1440);
}

TEST_F(TimeLimitsTest, EventShortensTheLimitWithOneNotice) {
    logon(22, 0, 120);
    event_at("23:00", 0);
    set_time(22, 0);
    start_capture();
    EXPECT_TRUE(event_check(true));
    EXPECT_EQ(PcboardSys.i16(pcbsys::TimeLimit), 60);
    // Five more minutes would make 65 and run past the event, so the limit drops from 60 to 55 and
    // 60 minutes remain. The notice is not given a second time.
    adjust_time(300);
    EXPECT_EQ(PcboardSys.i16(pcbsys::CreditMinutes), 5);
    EXPECT_EQ(PcboardSys.i16(pcbsys::TimeLimit), 55);
    EXPECT_EQ(minutes_left(), 60);
    EXPECT_EQ(captured(),
              "\r\nTime limit reduced because an event is scheduled in 60 minutes.\r\n");
}

// The sysop's key for more time, pressed again while the notice of the first is shown (the
// output takes a waiting local key), adds nothing more.
TEST_F(TimeLimitsTest, MoreTimeAskedForDuringItsOwnNoticeIsNotAddedAgain) {
    logon(22, 0, 120);
    event_at("23:00", 0);
    set_time(22, 0);
    // Put in the buffer before adjust_time, so that the output of the notice meets it. The key is
    // used up, but the credit stays at 5.
    pc::push_key({0, 72});  // the up arrow
    adjust_time(300);
    EXPECT_EQ(PcboardSys.i16(pcbsys::CreditMinutes), 5);
    EXPECT_FALSE(pc::int16_key_waiting());
}

TEST_F(TimeLimitsTest, NoTimeCutKeepsTheLimit) {
    logon(22, 0, 120);
    event_at("23:00", 0);
    PcboardDat.NoTimeCut = true;
    set_time(22, 0);
    EXPECT_TRUE(event_check(true));  // due within the time left, which stays
    EXPECT_EQ(PcboardSys.i16(pcbsys::TimeLimit), 120);
}

TEST_F(TimeLimitsTest, EventIsDueAtExitOnlyOnceItsTimeHasCome) {
    logon(22, 0, 30);
    event_at("23:00", 10);
    set_time(22, 59);
    // With false the lead time does not count: its 10 minutes would make the event due from 22:50,
    // yet at 22:59 it is not.
    EXPECT_FALSE(event_check(false));
    set_time(23, 0);
    EXPECT_TRUE(event_check(false));
}

TEST_F(TimeLimitsTest, AdjustTimeCountsWholeMinutes) {
    adjust_time(-300);
    EXPECT_EQ(PcboardSys.i16(pcbsys::CreditMinutes), -5);
    // Seconds are cut toward zero, so 59 and -59 both add nothing; rounding down would turn -59
    // into -1.
    adjust_time(59);
    adjust_time(-59);
    EXPECT_EQ(PcboardSys.i16(pcbsys::CreditMinutes), -5);
}

// Sums stop at the ends of a 16-bit word instead of wrapping. 32767 + 60 would wrap to -32709 and
// look like used-up time; 32765 + 5 gives 32767, and -32765 - 5 gives -32768.
TEST_F(TimeLimitsTest, MinuteSumsStopAtTheEndsOfTheWord) {
    const struct {
        const char* what;
        int limit;
        int added;    // adjustment 1, as a conference's added time is given
        int credit;   // credit minutes before the key
        int seconds;  // the sysop's key, or 0
        int credit_after;
        int left;
    } cases[] = {
        {"no limit and added time", 32767, 60, 0, 0, 0, 32767},
        {"+5 key near the top", 100, 0, 32765, 300, 32767, 32767},
        {"-5 key near the bottom", -100, 0, -32765, -300, -32768, -32768},
    };
    for (const auto& c : cases) {
        init_time_limits();
        logon(12, 0, c.limit);
        PcboardSys.set_i16(pcbsys::Adjustment1, static_cast<std::int16_t>(c.added));
        PcboardSys.set_i16(pcbsys::CreditMinutes, static_cast<std::int16_t>(c.credit));
        set_time(12, 0);
        if (c.seconds != 0) adjust_time(c.seconds);
        EXPECT_EQ(PcboardSys.i16(pcbsys::CreditMinutes), c.credit_after) << c.what;
        EXPECT_EQ(minutes_left(), c.left) << c.what;
    }
    CallOver = false;
    logon(12, 0, 32767);
    PcboardSys.set_i16(pcbsys::Adjustment1, 60);
    PcboardSys.set_i16(pcbsys::CreditMinutes, 0);
    check_time_exceeded();
    EXPECT_FALSE(CallOver) << "a call without a limit runs on";
}

TEST_F(TimeLimitsTest, UsedUpTimeEndsTheCallOnce) {
    logon(12, 0, 10);
    set_time(12, 10);
    start_capture();
    check_time_exceeded();
    EXPECT_TRUE(CallOver);
    check_time_exceeded();
    EXPECT_EQ(captured(), "\r\nTime Limit Exceeded!\r\n");
    EXPECT_EQ(file_text("CALLER"), log_line("Time Limit Exceeded!"));
}

// The clock stays 20 minutes over the limit, so only ChatActive and RunMode decide. The case that
// ends the call comes last, as nothing here clears CallOver again.
TEST_F(TimeLimitsTest, TimeIsNotEnforcedInChatOrOutsideBoardRunModes) {
    logon(12, 0, 10);
    set_time(12, 30);
    ChatActive = true;
    check_time_exceeded();
    EXPECT_FALSE(CallOver);
    ChatActive = false;
    RunMode = 'K';
    check_time_exceeded();
    EXPECT_FALSE(CallOver);
    RunMode = 'N';
    check_time_exceeded();
    EXPECT_TRUE(CallOver);
}

// With a limit of 10, nothing is shown at 5 minutes left, the first warning comes at 4, and a
// repeat in the same minute stays silent. At 11 used the time is one minute over, and the text
// says 0, not -1.
TEST_F(TimeLimitsTest, WarningsComeOnceForEachNewMinuteBelowFive) {
    logon(12, 0, 10);
    const struct {
        int used;
        const char* shown;  // after the erased line (CR, blanks, CR)
    } steps[] = {
        {4, ""},
        {5, ""},
        {6, "Warning: Automatic disconnect in (4) minutes! \r\n\a"},
        {6, ""},
        {7, "Warning: Automatic disconnect in (3) minutes! \r\n\a"},
        {9, "Warning: Automatic disconnect in (1) minute! \r\n\a"},
        {11, "Warning: Automatic disconnect in (0) minutes! \r\n\a"},
    };
    for (const auto& step : steps) {
        set_time(12, step.used);
        // A warning empties TypeAhead and sets LineCount to 2000, so a silent step shows by
        // LineCount still being 5.
        TypeAhead = "x";
        LineCount = 5;
        // With an empty current line the erasing comes down to two CRs with no blanks between
        // them.
        CurrentLine = "";
        start_capture();
        disconnect_warning();
        const std::string shown = captured();
        std::filesystem::remove(path("CAP.OUT"));
        if (*step.shown == '\0') {
            EXPECT_EQ(shown, "") << step.used;
            EXPECT_EQ(LineCount, 5) << step.used;
            continue;
        }
        EXPECT_EQ(shown, std::string("\r\r") + step.shown) << step.used;
        EXPECT_EQ(LineCount, 2000);
        EXPECT_TRUE(TypeAhead.empty());
    }
}

TEST_F(TimeLimitsTest, NoWarningsAfterALocalLogin) {
    logon(12, 0, 10);
    RunMode = 'K';
    set_time(12, 9);
    LineCount = 5;
    disconnect_warning();
    EXPECT_EQ(LineCount, 5);
}

TEST_F(TimeLimitsTest, TimeLeftDisplayShowsMinutesLeft) {
    AnsiCaller = true;
    logon(12, 0, 30);
    set_time(12, 7);
    start_capture();
    show_time_left();
    // Word5 is left holding the minutes used, 7, while the text shows the 30 - 7 = 23 left.
    EXPECT_EQ(Word5, 7);
    EXPECT_EQ(captured(), "\x1b[1;33m(\x1b[1;31m23 left\x1b[1;33m) ");
}

}  // namespace
