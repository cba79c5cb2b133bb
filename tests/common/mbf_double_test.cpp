/*
 * Pins the conversion between double and an eight-byte real whose last byte is the exponent and
 * whose byte 6 holds the sign in its top bit. The tests go from exact values through ignored bytes
 * and the shorter working form to rounding and the ends of the range. Each test stands alone and
 * shares no state.
 */
#include "common/mbf_double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(MbfDouble, StoredAmountHasLowBytesZeroAndReadsBack) {
    MbfDouble stored = mbf_double_from(1500000.0);
    // 1500000 is 1.0110111 00011011 (binary) times 2 to the 20th. The exponent byte is 0x81 + 20 =
    // 0x95, the first seven fraction bits give 0x37 and the next eight 0x1B.
    EXPECT_EQ(stored, (MbfDouble{0, 0, 0, 0, 0, 0x1B, 0x37, 0x95}));
    EXPECT_EQ(mbf_double_value(stored), 1500000.0);
}

TEST(MbfDouble, ExactValuesInBothDirections) {
    struct Case {
        double value;
        MbfDouble bytes;
    };
    // The leading 1 is not stored: -3.0 is -1.5 times 2, so byte 6 is 0x80 for the sign plus 0x40
    // for the half, and the exponent is 0x82.
    const Case cases[] = {
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {1.0, {0, 0, 0, 0, 0, 0, 0, 0x81}},
        {-1.0, {0, 0, 0, 0, 0, 0, 0x80, 0x81}},
        {0.5, {0, 0, 0, 0, 0, 0, 0, 0x80}},
        {-3.0, {0, 0, 0, 0, 0, 0, 0xC0, 0x82}},
        {2147483647.0, {0, 0, 0, 0xFE, 0xFF, 0xFF, 0x7F, 0x9F}},
        {std::ldexp(1.0, -128), {0, 0, 0, 0, 0, 0, 0, 0x01}},  // smallest real
        {std::ldexp(2.0 - std::ldexp(1.0, -39), 126), {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mbf_double_from(c.value), c.bytes) << c.value;
        EXPECT_EQ(mbf_double_value(c.bytes), c.value) << c.value;
    }
}

TEST(MbfDouble, ReadingIgnoresBytesZeroAndOneAndExponentZeroIsZero) {
    EXPECT_EQ(mbf_double_value({0xFF, 0xFF, 0, 0, 0, 0x1B, 0x37, 0x95}), 1500000.0);
    const MbfDouble exponent_zero{1, 2, 3, 4, 5, 6, 0xC7, 0};
    EXPECT_EQ(mbf_double_value(exponent_zero), 0.0);
    // The sign and fraction bits do not survive the trip either: a zero exponent comes back as
    // eight zero bytes.
    EXPECT_EQ(working_to_mbf(mbf_to_working(exponent_zero)), MbfDouble{});
}

TEST(MbfDouble, WorkingRealIsTheExponentAndBytesTwoToSix) {
    WorkingReal w = mbf_to_working({0xAA, 0xBB, 1, 2, 3, 4, 5, 0x90});
    EXPECT_EQ(w.exponent, 0x90);
    EXPECT_EQ(w.mantissa, (std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(working_to_mbf(w), (MbfDouble{0, 0, 1, 2, 3, 4, 5, 0x90}));
}

TEST(MbfDouble, RoundsToNearestOf39FractionBits) {
    // The step between neighbours from 1.0 up to 2.0: seven fraction bits in byte 6 and 32 in
    // bytes 2 to 5 make 39.
    const double ulp = std::ldexp(1.0, -39);
    struct Case {
        double value;
        double stored;
    };
    const Case cases[] = {
        {1.0 + ulp / 4, 1.0},
        {1.0 + ulp * 3 / 4, 1.0 + ulp},
        {1.0 + ulp / 2, 1.0},                // tie goes to the even fraction
        {1.0 + ulp * 3 / 2, 1.0 + 2 * ulp},  // tie goes to the even fraction
        {2.0 - ulp / 4, 2.0},                // carries into the exponent
        {-(1.0 + ulp * 3 / 4), -(1.0 + ulp)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mbf_double_value(mbf_double_from(c.value)), c.stored) << c.value;
    }
}

TEST(MbfDouble, OutOfRangeSaturatesOrVanishes) {
    const MbfDouble largest{0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF};
    const MbfDouble most_negative{0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(mbf_double_from(1e300), largest);
    // Would need the exponent 0x81 + 127 = 256, one more than the byte can hold. At the other end
    // 2 to the -129th would need 0, which already means zero.
    EXPECT_EQ(mbf_double_from(std::ldexp(1.0, 127)), largest);
    EXPECT_EQ(mbf_double_from(inf), largest);
    EXPECT_EQ(mbf_double_from(-inf), most_negative);
    EXPECT_EQ(mbf_double_from(1e-300), MbfDouble{});
    EXPECT_EQ(mbf_double_from(std::ldexp(1.0, -129)), MbfDouble{});
    EXPECT_EQ(mbf_double_from(std::numeric_limits<double>::quiet_NaN()), MbfDouble{});
    EXPECT_EQ(mbf_double_from(-0.0), MbfDouble{});
    EXPECT_EQ(mbf_double_from(std::numeric_limits<double>::denorm_min()), MbfDouble{});
}
