// Waits for the caller's line never outlast the call: a caller who takes nothing, or who
// holds output with Ctrl-S and goes silent, is still timed and checked, and once the call
// is over what the line will not take is dropped. A slow caller loses nothing.
#include "io/line_wait.h"

#include <string>

#include "support/date_time.h"
#include "tests/io/serial_fixture.h"

namespace {

using LineWaitTest = SerialTest;

const std::string Long(6000, '#');

void send_all(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); at += 255) com_send(text.substr(at, 255));
}

// A clock that moves on by 100 ms at every reading, for waits that check nothing.
std::chrono::system_clock::time_point running_clock() {
    static int readings = 0;
    return clock_now() + std::chrono::milliseconds(100 * ++readings);
}

TEST_F(LineWaitTest, ACallerWhoTakesNothingIsTimedAndLosesTheRestWhenTheCallEnds) {
    for (bool own : {true, false}) {
        SCOPED_TRACE(own ? "own driver" : "BIOS driver");
        power_on();
        init_serial_port();
        CallOver = false;
        Up.seconds = 0;
        Up.step = 3;
        Up.end_at = 3;  // the time limit ends the call
        pc::MemoryLine& line = open_on(1, own);
        line.allow(10);
        send_all(Long);
        com_drain();
        EXPECT_TRUE(CallOver);
        EXPECT_EQ(line.take_sent(), Long.substr(0, 10));
        // The line takes nothing still: later output goes at once.
        const std::int32_t before = Up.seconds;
        send_all(Long);
        com_drain();
        EXPECT_EQ(Up.seconds, before) << "no more waiting once the line gave up";
        com_close();
    }
}

TEST_F(LineWaitTest, CtrlSAndSilenceEndsAtTheKeyboardTimeOutAndTheOutputGoesOn) {
    PcboardDat.KeyboardTimeout = 1;
    Up.step = 10;
    Hooks.keyboard_time_expired = [] {
        ++Up.time_expired;
        com_send(" timed out");  // output of the check itself, while the caller holds
        CallOver = true;
    };
    pc::MemoryLine& line = open_on(1, true);
    line.type("\x13");
    (void)receive_all();
    ASSERT_TRUE(OutputHeld);
    com_send("held");
    com_drain();
    EXPECT_EQ(Up.time_expired, 1);
    EXPECT_GE(Up.seconds, 60);
    EXPECT_FALSE(OutputHeld) << "a call that is over is not held";
    EXPECT_EQ(line.take_sent(), "held timed out");
    com_close();
}

TEST_F(LineWaitTest, CarrierLostWhileWaitingIsCheckedAtOnce) {
    Hooks.check_carrier = [] {
        ++Up.carrier_checks;
        CallOver = true;
    };
    pc::set_clock_source(running_clock);
    pc::MemoryLine& line = open_on(1, true);
    line.allow(0);
    line.set_carrier(false);
    send_all(Long);
    com_drain();
    EXPECT_GE(Up.carrier_checks, 1);
    EXPECT_TRUE(CallOver);
    com_close();
}

// Output of a check (the time-out's message) to a line that takes nothing is bounded too.
TEST_F(LineWaitTest, ACheckThatSendsToAStuckLineStillReturns) {
    pc::set_clock_source(running_clock);
    Hooks.keyboard_time_expired = [] {
        ++Up.time_expired;
        send_all(Long);
        CallOver = true;
    };
    PcboardDat.KeyboardTimeout = 1;
    pc::MemoryLine& line = open_on(1, true);
    line.allow(0);
    send_all(Long);
    com_drain();
    EXPECT_EQ(Up.time_expired, 1);
    EXPECT_TRUE(CallOver);
    com_close();
}

// A wait of the floors below (a refused open's tries) checks the call as a line wait does,
// and only when no other wait is checking: a wait inside the checks, and their own output
// to a line that takes nothing, check nothing more.
TEST_F(LineWaitTest, AWaitElsewhereChecksTheCallOnlyWhenNoOtherWaitIs) {
    pc::set_clock_source(running_clock);
    PcboardDat.KeyboardTimeout = 1;
    static int time_checks = 0;
    time_checks = 0;
    Hooks.check_time_exceeded = [] {
        ++time_checks;
        check_call_while_waiting(0);
        send_all(Long);
    };
    pc::MemoryLine& line = open_on(1, true);
    line.allow(0);
    line.set_carrier(false);
    check_call_while_waiting(seconds_since_midnight() - 60);
    EXPECT_EQ(time_checks, 1);
    EXPECT_EQ(Up.carrier_checks, 1);
    EXPECT_EQ(Up.time_expired, 1) << "a minute since the wait began";
    check_call_while_waiting(seconds_since_midnight());
    EXPECT_EQ(time_checks, 2);
    EXPECT_EQ(Up.time_expired, 1);
    Hooks.check_time_exceeded = [] {};
    line.allow(std::nullopt);
    com_close();
}

// The BIOS gives a send up after its time-out; the byte is sent again, so nothing is lost.
TEST_F(LineWaitTest, ASlowCallerOnTheBiosDriverLosesNothing) {
    pc::MemoryLine& line = open_on(1, false);
    static pc::MemoryLine* slow = nullptr;
    slow = &line;
    Hooks.check_time_exceeded = [] { slow->allow(std::nullopt); };
    line.allow(3);
    com_send("abcdef");
    EXPECT_EQ(line.take_sent(), "abcdef");
    EXPECT_FALSE(CallOver);
    com_close();
}

}  // namespace
