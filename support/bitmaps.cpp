/*
 * Changes one bit of a byte array in place, or tells whether two bytes share a set bit; bit 13 is
 * mask 0x20 in byte 1.
 */
#include "support/bitmaps.h"

void set_flag_bit(std::uint8_t* bitmap, int bit, bool on) {
    if (bit < 0 || bit > 127) return;  // beyond the largest bitmap of the system
    std::uint8_t mask = static_cast<std::uint8_t>(1u << (bit % 8));
    std::uint8_t& byte = bitmap[bit / 8];
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

bool test_bits(std::uint8_t a, std::uint8_t b) {
    return (a & b) != 0;
}
