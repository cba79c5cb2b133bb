#pragma once
// Bit n of a bitmap is bit n mod 8 of byte n div 8.
#include <cstdint>

void set_flag_bit(std::uint8_t* bitmap, int bit, bool on);  // bit 0 to 127
bool test_bits(std::uint8_t a, std::uint8_t b);
