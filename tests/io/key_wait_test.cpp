/*
 * Drives get_key through its sources of keys and its ways out, with a clock that moves one second
 * at each time-limit check made during the wait. Time passes only while get_key waits, so the
 * tests can name the exact second of a beep or a time-out.
 */
#include <string>
#include <vector>

#include "io/line_input.h"
#include "tests/io/io_fixture.h"

namespace {

class KeyWaitTest : public IoTest {
  protected:
    void SetUp() override {
        IoTest::SetUp();
        Up.step = 1;  // every pass of the wait is a second
    }
};

TEST_F(KeyWaitTest, TypeAheadComesFirstEvenWithTheCarrierGone) {
    LocalSession = false;
    PortNumber = -1;  // no port: no carrier
    TypeAhead = "ab";
    EXPECT_EQ(get_key(), 'a');
    EXPECT_EQ(TypeAhead, "b");
    TypeAhead = "";
    EXPECT_EQ(get_key(), key_code::CallEnded);
    EXPECT_EQ(Up.carrier_checks, 1);
}

TEST_F(KeyWaitTest, ALocalExtendedKeyIsDispatchedAndGivesNothing) {
    press_extended(68);
    EXPECT_EQ(get_key(), key_code::Nothing);
    EXPECT_EQ(Up.last_scan, 68);
    // 0xE3 is also the key that stands for an ended call, so a typed one must not come through.
    type("\xe3");
    EXPECT_EQ(get_key(), key_code::Nothing);
    type("k");
    AwaitingCaller = true;
    EXPECT_EQ(get_key(), 'k');
    EXPECT_FALSE(AwaitingCaller);
}

TEST_F(KeyWaitTest, TheEndOfTheCallAndAStopAreSeenBeforeTheCaller) {
    LineCount = 2000;
    EXPECT_EQ(get_key(), key_code::OutputStopped);
    CallOver = true;
    type("x");
    EXPECT_EQ(get_key(), key_code::CallEnded);
}

TEST_F(KeyWaitTest, TheActivityCodeIsGivenBackOnEveryWayOut) {
    PcboardDat.KeyboardTimeout = 0;
    Up.end_at = 60;
    EXPECT_EQ(get_key(), key_code::CallEnded);
    EXPECT_EQ(Up.activities, (std::vector<char>{'0', '0', 'A'}));  // idle at 55 and 58
    EXPECT_EQ(Up.status_refreshes, 4);                             // seconds 2, 30, 55, 58
}

TEST_F(KeyWaitTest, TheCallerHearsBeepsBeforeTheKeyboardTimeOut) {
    PcboardDat.KeyboardTimeout = 3;
    EXPECT_EQ(get_key(), key_code::CallEnded);
    // The limit is 3 * 60 = 180 seconds, so the beeps fall 65, 62, 58, 30, 5 and 2 seconds before
    // it. The hook only counts here; get_key itself reports the end of the call.
    EXPECT_EQ(Up.beeps, (std::vector<std::int32_t>{115, 118, 122, 150, 175, 178}));
    EXPECT_EQ(Up.time_expired, 1);
    EXPECT_EQ(Up.seconds, 180);
}

TEST_F(KeyWaitTest, NoTimeOutWithoutALimitOrDuringChat) {
    struct Case {
        std::int16_t minutes;
        bool chat;
    };
    for (Case c : {Case{0, false}, Case{-5, false}, Case{600, false}, Case{3, true}}) {
        Up = Upstairs{};
        Up.step = 1;
        // Lies past the 180 seconds at which the three-minute case would time out if chat did not
        // prevent it.
        Up.end_at = 400;
        CallOver = false;
        PcboardDat.KeyboardTimeout = c.minutes;  // 600 minutes wraps below zero: no limit
        ChatActive = c.chat;
        EXPECT_EQ(get_key(), key_code::CallEnded);
        EXPECT_EQ(Up.time_expired, 0) << c.minutes;
        EXPECT_TRUE(Up.beeps.empty()) << c.minutes;
    }
}

TEST_F(KeyWaitTest, AWaitAcrossMidnightStartsItsCountAgain) {
    // Midnight is 100 seconds away. Without a new count the wait would end 80 seconds into the
    // next day instead of 180.
    Up.seconds = 14 * 3600 - 100;  // 23:58:20
    PcboardDat.KeyboardTimeout = 3;
    EXPECT_EQ(get_key(), key_code::CallEnded);
    EXPECT_EQ(Up.seconds, 14 * 3600 - 100 + 100 + 180);  // counted from midnight
}

TEST_F(KeyWaitTest, KeysComeFromTheKeyInputFileUntilItEnds) {
    put("KEYS.TXT", "ab\r");
    assign_text(QueuedInput, "KEYS.TXT");
    ASSERT_EQ(reset_text(QueuedInput), 0);
    QueuedInputOpen = true;
    type("z");
    // Typed-ahead text is taken first, then the file, and the local keyboard last, although z was
    // queued before this. Once the file is used up it is closed and reading goes on from the
    // keyboard.
    TypeAhead = "t";
    std::string got;
    for (int i = 0; i < 5; ++i) got += static_cast<char>(get_key());
    EXPECT_EQ(got, "tab\rz");
    EXPECT_FALSE(QueuedInputOpen);
    EXPECT_EQ(QueuedInput.Mode, TextMode::Closed);
}

}  // namespace
