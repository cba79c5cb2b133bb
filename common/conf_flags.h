#pragma once
// ConfFlags: conference n (0 to 39) is bit n mod 8 of byte n div 8.
#include <array>
#include <cstdint>
#include <string_view>

using ConfFlags = std::array<std::uint8_t, 5>;

// Position p of the string (1 to 40) marks conference p - 1 when it holds 'X' or 'x';
// every position beyond the string's length is unmarked. All 40 bits are written.
ConfFlags conf_string_to_flags(std::string_view conf);
