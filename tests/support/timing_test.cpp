/*
 * Checks giving up time slices and pausing. The first yield settles TaskerKind, a global that
 * later yields leave alone, so the test sets it by hand. Two pause tests run against a stepping
 * clock, the last against real time.
 */
#include "support/timing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "support/date_time.h"
#include "tests/platform/machine/clock_fixture.h"

using std::chrono::milliseconds;

TEST(Timing, TheFirstYieldProbesOnceAndTheDoubleDosTaskerAnswers) {
    TaskerKind = 3;
    FastConsole = true;
    yield_time_slice();
    EXPECT_EQ(TaskerKind, 1);
    EXPECT_TRUE(FastConsole);
    TaskerKind = 2;  // a later yield does not probe again
    yield_time_slice();
    EXPECT_EQ(TaskerKind, 2);
    // Put back to the value that makes a yield probe, so that later code starts from the unprobed
    // state.
    TaskerKind = 3;
}

TEST(Timing, PauseEndsOnceTheClockIsPastTheEnd) {
    SteppingClock clock(2024, 3, 1, 12, 0, 0, 0, milliseconds(250));
    std::int32_t start = millis_since_midnight();
    pause_ms(1000);
    std::int32_t waited = millis_since_midnight() - start;
    EXPECT_GT(waited, 1000);
    EXPECT_LT(waited, 3000);
}

TEST(Timing, PauseEndsWhenTheClockPassesMidnight) {
    SteppingClock clock(2024, 3, 1, 23, 59, 59, 50, milliseconds(200));
    pause_ms(5000);  // the end lies beyond the last millisecond of the day
    // A value this small is only possible after the count has restarted at midnight; just before,
    // it is above 86 million.
    EXPECT_LT(millis_since_midnight(), 2000);
}

TEST(Timing, WaitingCostsNoCpu) {
    std::clock_t cpu_before = std::clock();
    auto wall_before = std::chrono::steady_clock::now();
    pause_ms(300);
    auto wall = std::chrono::steady_clock::now() - wall_before;
    // std::clock counts processor time, not elapsed time, so a busy loop of 300 ms would show up
    // here.
    double cpu_ms = 1000.0 * static_cast<double>(std::clock() - cpu_before) / CLOCKS_PER_SEC;
    EXPECT_GE(wall, milliseconds(300));
    EXPECT_LT(cpu_ms, 60.0);
}
