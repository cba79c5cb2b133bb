// Typed words as numbers, and amounts in their 17 columns.
#include "setup/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// An empty optional means the word is refused. The whole word must be a decimal number, so "12x"
// gives nothing rather than 12, and "$FF" is no number here. Both ends of the 32-bit range are
// accepted, and one step beyond either is refused instead of wrapping.
TEST(WholeNumber, DecimalWithSignWithin32Bits) {
    struct Case {
        const char* word;
        std::optional<std::int32_t> value;
    } cases[] = {{"300", 300},
                 {"+7", 7},
                 {"-1", -1},
                 {"0042", 42},
                 {"2147483647", std::numeric_limits<std::int32_t>::max()},
                 {"-2147483648", std::numeric_limits<std::int32_t>::min()},
                 {"2147483648", {}},
                 {"-2147483649", {}},
                 {"99999999999999999999", {}},
                 {"12x", {}},
                 {"x12", {}},
                 {"-", {}},
                 {"+", {}},
                 {"1.5", {}},
                 {"$FF", {}},
                 {"1e3", {}},
                 {"--1", {}}};
    for (const Case& c : cases) EXPECT_EQ(parse_whole_number(c.word), c.value) << c.word;
}

// A point needs digits on both sides, and an "e" needs digits after it. 1e39 would fit a double
// but is refused as too large, whereas 1e-400 is too small and becomes 0 without an error.
TEST(Amount, DigitsFractionExponent) {
    struct Case {
        const char* word;
        std::optional<double> value;
    } cases[] = {{"1500000", 1500000.0},
                 {"-0.25", -0.25},
                 {"1e6", 1e6},
                 {"2.5E-3", 2.5e-3},
                 {"+3", 3.0},
                 {"1e+2", 100.0},
                 {".5", {}},
                 {"5.", {}},
                 {"1e", {}},
                 {"e5", {}},
                 {"1.2.3", {}},
                 {"abc", {}},
                 {"1e39", {}},
                 {"-1e300", {}},
                 {"1e-400", 0.0}};
    for (const Case& c : cases) EXPECT_EQ(parse_amount(c.word), c.value) << c.word;
}

// The 17 columns are a sign or blank, one digit, the point, ten decimals, "E", the exponent's sign
// and two digits: 1 + 1 + 1 + 10 + 1 + 1 + 2.
TEST(Amount, SeventeenColumnsScientific) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.0, " 0.0000000000E+00"},     {1e6, " 1.0000000000E+06"},
                 {1500000, " 1.5000000000E+06"}, {-0.25, "-2.5000000000E-01"},
                 {1.7e38, " 1.7000000000E+38"},  {3e-39, " 3.0000000000E-39"}};
    for (const Case& c : cases) {
        EXPECT_EQ(amount_text(c.value), c.text);
        EXPECT_EQ(amount_text(c.value).size(), 17u);
    }
}

}  // namespace
