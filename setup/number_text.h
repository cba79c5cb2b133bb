#pragma once
// The numbers of the setup screens: typed words read as numbers, amounts shown as text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A decimal whole number with an optional sign, within the signed 32-bit range.
std::optional<std::int32_t> parse_whole_number(std::string_view word);
// A decimal real: optional sign, digits, optional fraction, optional exponent; within
// the range of the working real.
std::optional<double> parse_amount(std::string_view word);
// Scientific form in 17 columns: " 1.5000000000E+06", "-2.5000000000E-01".
std::string amount_text(double value);
