/*
 * Sets the clock to a given moment and checks that the date texts, the time text and the counters
 * since midnight agree with it.
 */
#include "support/date_time.h"

#include <gtest/gtest.h>

#include "tests/platform/machine/clock_fixture.h"

TEST(DateTime, TextsAndCountersFromTheDosClock) {
    struct Case {
        int year, month, day, hour, minute, second, hundredths;
        const char *date, *time;
        std::int32_t seconds, millis;
        std::uint16_t minutes;
    };
    // First row: 7 * 3600 + 8 * 60 + 9 = 25689 seconds; 45 hundredths add 450 to the milliseconds;
    // whole minutes are 428.
    const Case cases[] = {
        {2000, 1, 5, 7, 8, 9, 45, "01-05-00", "07:08", 25689, 25689450, 428},
        {1991, 12, 31, 23, 59, 59, 99, "12-31-91", "23:59", 86399, 86399990, 1439},
        {2023, 6, 15, 0, 0, 0, 0, "06-15-23", "00:00", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SteppingClock clock(c.year, c.month, c.day, c.hour, c.minute, c.second, c.hundredths);
        EXPECT_EQ(today_text(), c.date);
        // In MM-DD-YY the parts start at offsets 0, 3 and 6.
        EXPECT_EQ(today_month(), std::string_view(c.date, 2));
        EXPECT_EQ(today_day(), std::string_view(c.date + 3, 2));
        EXPECT_EQ(today_year(), std::string_view(c.date + 6, 2));
        EXPECT_EQ(now_text(), c.time);
        EXPECT_EQ(seconds_since_midnight(), c.seconds);
        EXPECT_EQ(millis_since_midnight(), c.millis);
        EXPECT_EQ(minutes_since_midnight(), c.minutes);
    }
}
