/*
 * Pins down how integers, reals and Microsoft Binary Format numbers turn into text and back. The
 * texts have fixed maximum lengths and are cut at the right, so a number that is too long loses
 * its last digits without an error. Numbers read from text ignore non-digits and give 0 on 32-bit
 * overflow, while the narrower forms wrap. The binary format tests feed raw bytes through the
 * decoder, then through the text and integer forms built on the same value.
 */
#include "support/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

TEST(NumberText, IntegersAsDecimalText) {
    EXPECT_EQ(int_to_text(-32768), "-32768");
    EXPECT_EQ(int_to_text(0), "0");
    EXPECT_EQ(word_to_text(65535), "65535");
    EXPECT_EQ(long_to_text(123456789), "12345678");  // cut to eight characters
    // The minus sign counts as one of the eight characters, so only seven digits remain.
    EXPECT_EQ(long_to_text(std::numeric_limits<std::int32_t>::min()), "-2147483");
    EXPECT_EQ(long_to_text(-5), "-5");
}

TEST(NumberText, TwoDigitsAndHex) {
    EXPECT_EQ(two_digits(7), "07");
    EXPECT_EQ(two_digits(0), "00");
    // Only the last two digits are kept: 123 gives 23.
    EXPECT_EQ(two_digits(123), "23");
    EXPECT_EQ(two_digits(65535), "35");
    EXPECT_EQ(word_to_hex(2748), "0ABC");
    EXPECT_EQ(word_to_hex(0), "0000");
    EXPECT_EQ(word_to_hex(0xFEDC), "FEDC");
}

TEST(NumberText, DigitsToLongReadsOnlyDigitsAndRefusesOverflow) {
    struct Case {
        std::string text;
        std::int32_t value;
    };
    // Separators and signs are skipped and the digits run together, so 05-31-91 reads as 053191
    // and -42 loses its sign. The 30-character row shows that overflow is judged by value, not by
    // the number of digits.
    const Case cases[] = {
        {"05-31-91", 53191},
        {"12345678901", 0},
        {"99999999999999999999999999999999999999", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-42", 42},
        {"000000000000000000000000000007", 7},
        {"", 0},
        {"no digits \xff\x80", 0},
        {std::string(127, 'x') + "45", 4},  // only the first 128 characters count
    };
    for (const Case& c : cases) EXPECT_EQ(digits_to_long(c.text), c.value) << c.text;
    // The narrow forms keep the low 16 bits of the long value: 920315 - 14 * 65536 = 2811. As a
    // signed int, 40000 becomes 40000 - 65536 = -25536.
    EXPECT_EQ(digits_to_int("920315"), 2811);
    EXPECT_EQ(digits_to_int("40000"), -25536);
    EXPECT_EQ(digits_to_word("70000"), 4464);
}

TEST(NumberText, RealToTextFixedRightAlignedAndCut) {
    EXPECT_EQ(real_to_text(2.5, 0, 0), "3");
    EXPECT_EQ(real_to_text(-2.5, 0, 0), "-3");
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(real_to_text(-0.4, 0, 0), "0");
    EXPECT_EQ(real_to_text(42.0, 5, 0), "   42");
    EXPECT_EQ(real_to_text(3.14159, 7, 3), "  3.142");
    // The full text has 31 digits and is cut to its first 20 characters.
    EXPECT_EQ(real_to_text(1e30, 0, 0), "10000000000000000198");
    // Negative width and decimals act as 0.
    EXPECT_EQ(real_to_text(7.0, -3, -1), "7");
}

TEST(NumberText, MbfSingleDecoding) {
    struct Case {
        MbfSingle bytes;
        double value;
        const char* text;
    };
    // The last byte is the exponent, biased by 0x80, and the top bit of the byte before it is the
    // sign. That bit hides a leading mantissa bit that is always 1. In the 2.5 row, 0x20 gives 0.5
    // + 0.125 = 0.625, and exponent 0x82 scales it by 4.
    const Case cases[] = {
        {{0, 0, 0, 0x81}, 1.0, "1"},
        {{0, 0, 0x80, 0x81}, -1.0, "-1"},
        {{0, 0, 0, 0x80}, 0.5, "1"},  // halves round away from zero
        {{0, 0, 0x80, 0x80}, -0.5, "-1"},
        {{0, 0, 0x20, 0x82}, 2.5, "3"},
        {{0, 0, 0xA0, 0x82}, -2.5, "-3"},
        {{0, 0, 0x20, 0x84}, 10.0, "10"},
        {{0xFF, 0xFF, 0x7F, 0x98}, 16777215.0, "16777215"},
        {{0, 0, 0, 0xA9}, std::ldexp(1.0, 40), "1099511627"},  // cut to ten characters
        {{0x12, 0x34, 0xD6, 0}, 0.0, "0"},                     // exponent 0 is zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mbf_single_to_real(c.bytes), c.value) << c.text;
        EXPECT_EQ(mbf_single_to_text(c.bytes), c.text);
    }
    EXPECT_EQ(mbf_single_to_text({0xCC, 0xCC, 0xCC, 0x7F}), "0");  // -0.4, no minus sign
    EXPECT_NEAR(mbf_single_to_real({0xCC, 0xCC, 0x4C, 0x7F}), 0.4, 1e-7);
}

TEST(NumberText, MbfDoubleDecodingIgnoresTheLowTwoBytes) {
    // The mantissa bytes 0xB7 (hidden bit restored) and 0x1B give 12000000 / 2^24, scaled by 2^21
    // to 1500000. Counting the two 0xFF bytes would add about 0.000002 and break the exact
    // comparison.
    const MbfDouble amount{0xFF, 0xFF, 0, 0, 0, 0x1B, 0x37, 0x95};
    EXPECT_EQ(mbf_double_to_real(amount), 1500000.0);
    EXPECT_EQ(mbf_double_to_text(amount), "1500000");
    EXPECT_EQ(mbf_double_to_long(amount), 1500000);
    const MbfDouble exponent_zero{1, 2, 3, 4, 5, 6, 0xC7, 0};
    EXPECT_EQ(mbf_double_to_real(exponent_zero), 0.0);
    EXPECT_EQ(mbf_double_to_text(exponent_zero), "0");
    EXPECT_EQ(mbf_double_to_text({0, 0, 0, 0, 0, 0, 0xA0, 0x82}), "-3");
    EXPECT_EQ(mbf_double_to_text({0, 0, 0, 0, 0, 0, 0, 0xA9}), "1099511627");
}

TEST(NumberText, MbfDoubleToLongTruncatesAndClamps) {
    struct Case {
        MbfDouble amount;
        std::int32_t value;
    };
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    // The fraction is dropped toward zero, unlike in the text form, where -2.5 gives -3. Values
    // outside the 32-bit range stop at its nearest end instead of wrapping, and the rows sit on
    // both sides of each limit.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0xA0, 0x82}, -2},               // -2.5
        {{0, 0, 0, 0, 0, 0, 0x40, 0x81}, 1},                // 1.5
        {{0, 0, 0, 0xFE, 0xFF, 0xFF, 0x7F, 0x9F}, Max},     // 2147483647 exactly
        {{0, 0, 0, 0, 0, 0, 0, 0xA0}, Max},                 // 2^31
        {{0, 0, 0, 0, 0, 0, 0x80, 0xA0}, Min},              // -2^31 exactly
        {{0, 0, 0, 0, 0, 0, 0x80, 0xA1}, Min},              // -2^32
        {{0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}, Max},  // the largest real
    };
    for (const Case& c : cases) EXPECT_EQ(mbf_double_to_long(c.amount), c.value);
}
