/*
 * Checks that flags are set, cleared and tested at the right bit, counting from the lowest bit of
 * the first byte.
 */
#include "support/bitmaps.h"

#include <gtest/gtest.h>

#include <array>

TEST(Bitmaps, BitNIsBitNMod8OfByteNDiv8) {
    // Sixteen bytes hold bits 0 to 127; the seventeenth shows a write past them.
    std::array<std::uint8_t, 17> map{};
    set_flag_bit(map.data(), 0, true);
    set_flag_bit(map.data(), 13, true);
    set_flag_bit(map.data(), 127, true);
    EXPECT_EQ(map[0], 0x01);
    // Bit 13 is bit 5 of byte 1, hence 0x20.
    EXPECT_EQ(map[1], 0x20);
    EXPECT_EQ(map[15], 0x80);
    set_flag_bit(map.data(), 13, false);
    // Bit 12 is already clear and must stay so.
    set_flag_bit(map.data(), 12, false);
    EXPECT_EQ(map[1], 0x00);
    set_flag_bit(map.data(), 128, true);  // beyond any bitmap: left alone
    set_flag_bit(map.data(), -1, true);
    EXPECT_EQ(map[16], 0x00);
    EXPECT_TRUE(test_bits(0x12, 0x02));
    EXPECT_FALSE(test_bits(0x12, 0x21));
}
