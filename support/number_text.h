#pragma once
// Conversions between numbers and text, including PCBoard's MBF numbers.
#include <array>
#include <cstdint>
#include <string_view>

#include "common/lstring.h"
#include "common/mbf_double.h"

using MbfSingle = std::array<std::uint8_t, 4>;

LString<8> int_to_text(std::int16_t value);
LString<8> long_to_text(std::int32_t value);
LString<8> word_to_text(std::uint16_t value);
LString<2> two_digits(std::uint16_t n);
LString<4> word_to_hex(std::uint16_t value);
// The digits of the first 128 characters as one number; 0 without digits or above 2147483647.
std::int32_t digits_to_long(std::string_view text);
std::int16_t digits_to_int(std::string_view text);
std::uint16_t digits_to_word(std::string_view text);
// Fixed notation, right-aligned in width, cut to 20; with no decimals halves round away from
// zero.
LString<20> real_to_text(double value, int width, int decimals);
double mbf_single_to_real(const MbfSingle& bytes);
LString<10> mbf_single_to_text(const MbfSingle& bytes);
double mbf_double_to_real(const MbfDouble& amount);
LString<10> mbf_double_to_text(const MbfDouble& amount);
// Truncated toward zero; values beyond the signed 32-bit range clamp to its nearer end.
std::int32_t mbf_double_to_long(const MbfDouble& amount);
