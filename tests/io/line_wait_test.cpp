// Waits for the caller's line never outlast the call: every pass is reported (the call is
// watched meanwhile), once the call is over what the line will not take is dropped, and a
// wait that nothing watches ends on its own. A slow caller loses nothing.
#include "io/line_wait.h"

#include <algorithm>
#include <string>
#include <vector>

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

// A wait that nothing watches (output of what answers a pass) ends by itself once the line
// has taken nothing for a while, though the call goes on: its output is dropped.
TEST_F(LineWaitTest, AWaitNothingWatchesEndsOnItsOwn) {
    static std::vector<bool> for_key;
    for_key.clear();
    Hooks.on_wait = [](Wait& wait) {
        for_key.push_back(wait.for_key);
        return false;
    };
    pc::set_clock_source(running_clock);
    pc::MemoryLine& line = open_on(1, true);
    line.allow(0);
    send_all(Long);
    com_drain();
    EXPECT_FALSE(CallOver);
    EXPECT_FALSE(for_key.empty());
    EXPECT_EQ(std::ranges::count(for_key, true), 0) << "a wait for the line, not for a key";
    line.allow(std::nullopt);
    com_send("next");
    com_drain();
    EXPECT_TRUE(line.take_sent().ends_with("next")) << "the call goes on: the line is not given up";
    com_close();
}

// A line that stood still and lets a byte through now and then (a full socket) has its
// keyboard time-out counted from when it stood still; one that takes output at its pace,
// from its last take.
TEST_F(LineWaitTest, TheTimeOutCountsFromWhenTheLineStoppedMoving) {
    struct Case {
        const char* what;
        int passes_per_byte;
        bool starts_move;
    };
    static std::vector<std::int32_t> starts;
    static pc::MemoryLine* line = nullptr;
    static int passes_per_byte = 0;
    for (const Case& c : {Case{"a byte every 5 s", 5, false}, Case{"a byte a second", 1, true}}) {
        SCOPED_TRACE(c.what);
        power_on();
        init_serial_port();
        init_line_waits();
        CallOver = false;
        Up.seconds = 0;
        starts.clear();
        passes_per_byte = c.passes_per_byte;
        line = &open_on(1, true);
        line->allow(0);
        Hooks.on_wait = [](Wait& wait) {
            if (!CallOver) starts.push_back(wait.start_s);
            ++Up.seconds;
            if (Up.seconds % passes_per_byte == 0) line->allow(1);
            if (Up.seconds >= 30) CallOver = true;
            return true;
        };
        send_all(Long);
        com_drain();
        ASSERT_GE(starts.size(), 30u);
        EXPECT_EQ(starts.back() > starts.front(), c.starts_move);
        com_close();
    }
}

// The BIOS gives a send up after its time-out; the byte is sent again, so nothing is lost.
TEST_F(LineWaitTest, ASlowCallerOnTheBiosDriverLosesNothing) {
    pc::MemoryLine& line = open_on(1, false);
    static pc::MemoryLine* slow = nullptr;
    slow = &line;
    Hooks.on_wait = [](Wait&) {
        slow->allow(std::nullopt);
        return true;
    };
    line.allow(3);
    com_send("abcdef");
    EXPECT_EQ(line.take_sent(), "abcdef");
    EXPECT_FALSE(CallOver);
    com_close();
}

}  // namespace
