#pragma once
// The BIOS serial services (interrupt 14h) on the UART whose address stands in the BIOS data
// area's port table for the port (DX = 0 for COM1). A port without an address there answers
// with the time-out bit alone.
#include <cstdint>

namespace pc {

// AH and AL as the service returns them.
struct SerialResult {
    std::uint8_t ah = 0;
    std::uint8_t al = 0;
};

constexpr std::uint8_t SerialTimeOut = 0x80;  // AH bit 7

// AH = 01h: sends ch once the transmitter is free, waiting up to about a second; AH = line
// status, bit 7 set when it did not free up (ch was not sent), AL = ch.
SerialResult int14_send(std::uint16_t port, std::uint8_t ch);
// AH = 02h: the next received byte in AL, waiting up to about a second; AH = its line
// errors, bit 7 set when nothing came.
SerialResult int14_receive(std::uint16_t port);
// AH = 03h: AH = line status, AL = modem status.
SerialResult int14_status(std::uint16_t port);

}  // namespace pc
