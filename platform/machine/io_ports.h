#pragma once
// The I/O port space (in and out): the PIC at 20h and 21h, the UARTs at their bases.
#include <cstdint>

namespace pc {

std::uint8_t inb(std::uint16_t port);  // FFh where no device decodes the address
void outb(std::uint16_t port, std::uint8_t value);

}  // namespace pc
