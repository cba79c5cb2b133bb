// The PC clock: date, time, ticks from the clock source, and polling without CPU.
#include "platform/machine/clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include "tests/platform/machine/clock_fixture.h"
#include "tests/platform/machine/cpu_time.h"

namespace {

using std::chrono::system_clock;

// Checks that the PC's date, time and tick count follow the installed clock source, and that
// polling the ticks rests instead of spinning. Tests with fixed times install a source that keeps
// returning one instant; TearDown removes it, because the last two tests need the host's real
// clock.
class Clock : public ::testing::Test {
  protected:
    void TearDown() override { pc::set_clock_source(nullptr); }
    void set_now(system_clock::time_point when) {
        pc::set_clock_source([when] { return when; });
    }
};

TEST_F(Clock, DateAndTimeFromTheSource) {
    set_now(local_instant(1991, 5, 31, 13, 45, 21, 678));
    const pc::DosDate date = pc::dos_get_date();
    EXPECT_EQ(date.year, 1991);
    EXPECT_EQ(date.month, 5);
    EXPECT_EQ(date.day, 31);
    EXPECT_EQ(date.weekday, 5);  // a Friday
    const pc::DosTime time = pc::dos_get_time();
    EXPECT_EQ(time.hour, 13);
    EXPECT_EQ(time.minute, 45);
    EXPECT_EQ(time.second, 21);
    // Hundredths are cut, not rounded: 678 ms gives 67.
    EXPECT_EQ(time.hundredths, 67);
}

TEST_F(Clock, TicksCountFromMidnight) {
    // The counts fit 1573040 ticks a day, rounded down: noon is exactly half, 786520, and the
    // day's last millisecond still gives 1573039.
    const struct {
        int hour, minute, second, millis;
        std::uint32_t ticks;
    } cases[] = {
        {0, 0, 0, 0, 0},       {0, 0, 0, 55, 1},
        {1, 0, 0, 0, 65543},  // an hour is 65543.3 ticks
        {12, 0, 0, 0, 786520}, {23, 59, 59, 999, 1573039},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second);
        set_now(local_instant(2024, 1, 10, c.hour, c.minute, c.second, c.millis));
        EXPECT_EQ(pc::bios_ticks(), c.ticks);
    }
}

TEST_F(Clock, WithoutASourceTheHostClockIsRead) {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    const pc::DosDate date = pc::dos_get_date();
    EXPECT_EQ(date.year, local.tm_year + 1900);
    EXPECT_EQ(date.month, local.tm_mon + 1);
}

TEST_F(Clock, PollingTheTicksRestsUntilTheCountMovesOn) {
    // The open retry of the file calls waits like this: ticks times 55 ms.
    const CpuMeter meter;
    const std::uint32_t start = pc::bios_ticks() * 55;
    std::uint32_t polls = 0;
    std::uint32_t changes = 0;
    std::uint32_t last = start;
    // The second condition ends the loop if the count starts over at midnight. Otherwise it runs
    // until the sixth tick, as 5 * 55 = 275 is within 300 and 330 is not.
    for (std::uint32_t now = start; now <= start + 300 && now >= start;
         now = pc::bios_ticks() * 55) {
        ++polls;
        if (now != last) ++changes;
        last = now;
    }
    EXPECT_GE(meter.wall_ms(), 240);
    EXPECT_LT(meter.wall_ms(), 600);
    EXPECT_GE(changes, 4u);
    // Five changes allow at most 12 polls; a loop that did not rest would make far more.
    EXPECT_LE(polls, 2 * changes + 2);  // a rest lasts until the next tick, not a moment
    EXPECT_LT(meter.cpu_ms(), meter.wall_ms() / 4);
}

}  // namespace
