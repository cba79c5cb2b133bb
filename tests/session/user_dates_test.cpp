#include "session/user_dates.h"

#include <gtest/gtest.h>

namespace {

TEST(UserDates, OrderAcrossTheCentury) {
    struct {
        const char* a;
        const char* b;
        bool before;
    } cases[] = {
        {"891231", "900105", true},  {"900105", "891231", false},
        {"991231", "000105", true},  // ran out in 1999: before January 2000
        {"000105", "991231", false}, {"791231", "800101", false},  // 2079 is after 1980
        {"800101", "791231", true},  {"050301", "050301", false},
        {"050228", "050301", true},  {"      ", "900101", true},  // blanks keep text order
        {"9A1231", "000101", false},  // a year that is not two digits keeps text order
    };
    for (const auto& c : cases)
        EXPECT_EQ(user_date_before(c.a, c.b), c.before) << c.a << " " << c.b;
}

TEST(UserDates, NoExpirationDate) {
    for (const char* none : {"000000", "0     ", "0", "01-2-3"})
        EXPECT_TRUE(no_expiration_date(none)) << none;
    for (const char* date : {"010101", "091231", "991231", "      ", ""})
        EXPECT_FALSE(no_expiration_date(date)) << date;
}

}  // namespace
