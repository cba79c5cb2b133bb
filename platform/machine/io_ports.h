#pragma once
// The I/O port space (in and out): the PIC at 20h and 21h, the UARTs at their bases.
#include <cstdint>

namespace pc {

std::uint8_t inb(std::uint16_t port);  // FFh where no device decodes the address
void outb(std::uint16_t port, std::uint8_t value);

// A probe on the bus, as a logic analyser is clipped on: it sees every access once it is
// done, in the order the program made them (tests follow a driver's traffic with it).
using PortProbe = void (*)(bool write, std::uint16_t port, std::uint8_t value);
void probe_ports(PortProbe probe);  // nullptr: none

}  // namespace pc
