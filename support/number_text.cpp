/*
 * Turns numbers into short bounded strings and digits back into numbers, and decodes MBF
 * floating-point amounts. Integers are printed through decimal_text, while amounts are decoded to
 * double first and then printed by real_to_text without decimals. Going the other way,
 * digits_to_int narrows digits_to_word, which narrows digits_to_long, so all three share its
 * scanning rules and its zero result. No state is kept between calls.
 */
#include "support/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

template <typename Number>
LString<8> decimal_text(Number value) {
    char digits[24];
    // to_chars writes no terminator, so the length has to come from the end pointer.
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string_view(digits, static_cast<std::size_t>(end - digits));
}

// PCBoard's amounts are whole numbers: halves round away from zero.
LString<10> whole_number_text(double value) {
    return real_to_text(value, 0, 0);
}

}  // namespace

LString<8> int_to_text(std::int16_t value) {
    return decimal_text(value);
}
LString<8> long_to_text(std::int32_t value) {
    return decimal_text(value);
}
LString<8> word_to_text(std::uint16_t value) {
    return decimal_text(value);
}

// Keeps the last two digits: 7 gives "07" and 123 gives "23".
LString<2> two_digits(std::uint16_t n) {
    char text[2] = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
    return std::string_view(text, 2);
}

LString<4> word_to_hex(std::uint16_t value) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    char text[4];
    for (int i = 0; i < 4; ++i) text[i] = Hex[(value >> (12 - 4 * i)) & 0xF];
    return std::string_view(text, 4);
}

std::int32_t digits_to_long(std::string_view text) {
    std::int64_t number = 0;
    for (char c : text.substr(0, 128)) {
        // Anything else is skipped, signs and separators included, so "-1,234" gives 1234.
        if (c < '0' || c > '9') continue;
        number = number * 10 + (c - '0');
        // Checked after each digit, so the 64-bit sum itself can never overflow.
        if (number > std::numeric_limits<std::int32_t>::max()) return 0;
    }
    return static_cast<std::int32_t>(number);
}

std::int16_t digits_to_int(std::string_view text) {
    return static_cast<std::int16_t>(digits_to_word(text));
}

// Keeps the low 16 bits, so "65537" gives 1.
std::uint16_t digits_to_word(std::string_view text) {
    return static_cast<std::uint16_t>(digits_to_long(text) & 0xFFFF);
}

LString<20> real_to_text(double value, int width, int decimals) {
    width = std::clamp(width, 0, 255);
    decimals = std::clamp(decimals, 0, 255);
    // Whole numbers round halves away from zero; adding 0.0 turns -0 into 0.
    if (decimals == 0) value = std::round(value) + 0.0;
    char text[LString<20>::capacity + 1];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);  // cuts to 20
    return std::string_view(text);
}

double mbf_single_to_real(const MbfSingle& bytes) {
    int exponent = bytes[3];
    if (exponent == 0) return 0.0;
    std::uint32_t fraction = static_cast<std::uint32_t>(bytes[2] & 0x7F) << 16 |
                             static_cast<std::uint32_t>(bytes[1]) << 8 | bytes[0];
    // The sign bit sits where the mantissa's implied leading one belongs, hence the mask above and
    // the 0x800000 here. Exponent byte 130 with fraction 0x400000 gives 0xC00000 * 2^-22 = 3.0.
    double magnitude = std::ldexp(static_cast<double>(fraction | 0x800000), exponent - 129 - 23);
    return (bytes[2] & 0x80) ? -magnitude : magnitude;
}

LString<10> mbf_single_to_text(const MbfSingle& bytes) {
    return whole_number_text(mbf_single_to_real(bytes));
}

double mbf_double_to_real(const MbfDouble& amount) {
    return mbf_double_value(amount);
}

LString<10> mbf_double_to_text(const MbfDouble& amount) {
    return whole_number_text(mbf_double_to_real(amount));
}

std::int32_t mbf_double_to_long(const MbfDouble& amount) {
    double whole = std::trunc(mbf_double_to_real(amount));
    // The limits are tested before the cast, because converting an out-of-range double to an
    // integer is undefined.
    if (whole >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (whole <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}
