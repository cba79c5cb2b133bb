/*
 * Checks how a conference string becomes five flag bytes: position n sets bit n % 8 of byte n / 8
 * when it holds x or X.
 */
#include "common/conf_flags.h"

#include <gtest/gtest.h>

#include <string>

#include "common/reg_settings.h"

TEST(ConfFlags, ConferenceStringCases) {
    struct Case {
        std::string conf;
        ConfFlags flags;
    };
    // In "XyX-X.Xx" positions 0, 2, 4, 6 and 7 are marked: 1 + 4 + 16 + 64 + 128 = 0xD5.
    const Case cases[] = {
        {"", {0, 0, 0, 0, 0}},
        {"xX", {0x03, 0, 0, 0, 0}},
        {" X", {0x02, 0, 0, 0, 0}},
        {"XyX-X.Xx", {0xD5, 0, 0, 0, 0}},
        {std::string(8, ' ') + "X", {0, 0x01, 0, 0, 0}},
        {std::string(39, ' ') + "x", {0, 0, 0, 0, 0x80}},
        {std::string(40, 'X'), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {std::string(45, 'X'), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // beyond 40 is not read
    };
    for (const Case& c : cases) {
        EXPECT_EQ(conf_string_to_flags(c.conf), c.flags) << '"' << c.conf << '"';
    }
}

TEST(ConfFlags, PositionsBeyondTheLengthByteAreUnmarkedWhateverTheRecordHolds) {
    RegSettings s;
    s.image()[2] = 2;
    // All 40 positions are marked, yet the length of 2 lets just the first two count.
    for (std::size_t i = 0; i < 40; ++i) s.image()[3 + i] = i == 0 ? 'x' : 'X';
    EXPECT_EQ(conf_string_to_flags(s.user_conf()), (ConfFlags{0x03, 0, 0, 0, 0}));
}
