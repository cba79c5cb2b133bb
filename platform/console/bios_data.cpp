/*
 * Holds the BIOS data area as 256 plain bytes that start with their power-on values, so reads work
 * even before init_bios_data has run.
 */
#include "platform/console/bios_data.h"

#include <array>

namespace pc {
namespace {

constexpr std::array<std::uint8_t, 256> power_on_values() {
    std::array<std::uint8_t, 256> area{};
    const std::uint16_t ports[] = {0x3F8, 0x2F8, 0x3E8};
    for (int i = 0; i < 3; ++i) {
        // Low byte first: 3F8h puts F8h at offset 0 and 03h at offset 1. Only three ports are
        // listed, so COM4's word stays 0.
        area[BiosSerialTable + 2 * i] = static_cast<std::uint8_t>(ports[i] & 0xFF);
        area[BiosSerialTable + 2 * i + 1] = static_cast<std::uint8_t>(ports[i] >> 8);
    }
    area[BiosEgaInfo] = 0x60;  // VGA: 256 KB, display active, bit 3 clear
    return area;
}

// Constant-initialised: the BIOS serial services read it on every call.
std::array<std::uint8_t, 256> bytes = power_on_values();

std::array<std::uint8_t, 256>& area() {
    return bytes;
}

}  // namespace

std::uint8_t& bios_data_byte(std::uint8_t offset) {
    return area()[offset];
}

std::uint16_t bios_data_word(std::uint8_t offset) {
    // The offset wraps within the area: a word at FFh takes its high byte from offset 0.
    auto high = static_cast<std::uint8_t>(offset + 1);
    return static_cast<std::uint16_t>(area()[offset] | (area()[high] << 8));
}

void set_bios_data_word(std::uint8_t offset, std::uint16_t value) {
    area()[offset] = static_cast<std::uint8_t>(value & 0xFF);
    area()[static_cast<std::uint8_t>(offset + 1)] = static_cast<std::uint8_t>(value >> 8);
}

void init_bios_data() {
    area() = power_on_values();
}

}  // namespace pc
