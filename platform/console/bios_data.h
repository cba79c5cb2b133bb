#pragma once
// The BIOS data area at segment 0040h, as far as programs read it: the serial port table
// at 0040:0000 (COM1 to COM4 base addresses) and the EGA information byte at 0040:0087.
#include <cstdint>

namespace pc {

constexpr std::uint16_t BiosSerialTable = 0x00;
constexpr std::uint16_t BiosEgaInfo = 0x87;  // bit 3 clear: the EGA/VGA is the active display

// Byte at 0040:offset (offsets 0 to 255); programs may also change it.
std::uint8_t& bios_data_byte(std::uint8_t offset);
// The 16-bit word at 0040:offset, little-endian.
std::uint16_t bios_data_word(std::uint8_t offset);
void set_bios_data_word(std::uint8_t offset, std::uint16_t value);
// Back to the values at power-on: COM1 3F8h, COM2 2F8h, COM3 3E8h, a VGA adapter.
void init_bios_data();

}  // namespace pc
