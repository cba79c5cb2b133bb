/*
 * Checks in what order get_key looks at its sources and how it reports a wait. Type-ahead is
 * served first, then the key input file, then the local keyboard, while a stopped output or an
 * ended call comes back as a special key code. The fixture's hooks stand in for the floors above:
 * they move the clock, end the call and record what each wait hands back.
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
        // Must follow the base set-up, which replaces Up and would put the step back to 0.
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
    EXPECT_EQ(Up.dead_lines, 1);
}

TEST_F(KeyWaitTest, ALocalExtendedKeyIsDispatchedAndGivesNothing) {
    press_extended(68);
    EXPECT_EQ(get_key(), key_code::Nothing);
    EXPECT_EQ(Up.last_scan, 68);
    // 0xE3 is also the byte read_line stores when the call ends, so typing it must not yield a
    // key.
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

TEST_F(KeyWaitTest, WhatTheWaitBeganWithIsHandedBackOnEveryWayOut) {
    TypeAhead = "t";
    EXPECT_EQ(get_key(), 't');
    type("k");
    EXPECT_EQ(get_key(), 'k');
    // No key is left, so the wait runs until the hook sees second 3 and sets CallOver.
    Up.end_at = 3;
    EXPECT_EQ(get_key(), key_code::CallEnded);
    EXPECT_EQ(Up.handed_back, (std::vector<char>{'A', 'A', 'A'}));
}

// Every pass is reported, as the key wait's, before the keys are looked for: what the pass
// does to the call (here: a key pressed) counts in the same pass.
TEST_F(KeyWaitTest, EachPassIsReportedBeforeTheKeysAreLookedFor) {
    // Static because the hook captures nothing; cleared as it outlives a single run of the test.
    static std::vector<Wait> reported;
    reported.clear();
    Hooks.on_wait = [](Wait& wait) {
        reported.push_back(wait);
        if (reported.size() == 3) type("x");
        return true;
    };
    Up.seconds = 100;
    EXPECT_EQ(get_key(), 'x');
    ASSERT_EQ(reported.size(), 3u);
    for (const Wait& wait : reported) {
        EXPECT_TRUE(wait.for_key);
        // This hook leaves the clock alone, so all three passes carry the same start: 36000 + 100
        // = 36100 seconds after midnight.
        EXPECT_EQ(wait.start_s, 10 * 3600 + 100);
    }
}

TEST_F(KeyWaitTest, KeysComeFromTheKeyInputFileUntilItEnds) {
    put("KEYS.TXT", "ab\r");
    assign_text(QueuedInput, "KEYS.TXT");
    ASSERT_EQ(reset_text(QueuedInput), 0);
    QueuedInputOpen = true;
    type("z");
    TypeAhead = "t";
    std::string got;
    for (int i = 0; i < 5; ++i) got += static_cast<char>(get_key());
    EXPECT_EQ(got, "tab\rz");
    EXPECT_FALSE(QueuedInputOpen);
    EXPECT_EQ(QueuedInput.Mode, TextMode::Closed);
}

}  // namespace
