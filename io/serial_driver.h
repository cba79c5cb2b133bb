#pragma once
// What the serial port's two drivers share (serial_port.cpp dispatches to them): the rings,
// the port's address and interrupt line worked out at open, and each driver's operations.
#include <cstdint>
#include <string_view>

#include "io/serial_ring.h"

extern SerialRing RxRing;
extern SerialRing TxRing;

namespace serial {

constexpr std::uint16_t NoPort = 0xFFFF;  // base and IRQ before an open (or no UART to reach)
constexpr std::uint8_t CarrierGone = 227;

extern std::uint16_t BasePort;
extern std::uint16_t Irq;
extern bool TransmitBusy;

// OutputHeld set or cleared; what the line still holds for the host is held with it.
void set_output_held(bool held);

// The door's own interrupt-driven driver.
void own_install();
void own_restore();
void own_send(std::string_view text);
bool own_char_ready();
std::uint8_t own_receive();
bool own_carrier();
void own_drain();
void own_throttle();
void init_own_driver();

// The driver on the BIOS serial services (interrupt 14h).
void bios_send(std::string_view text);
bool bios_char_ready();
std::uint8_t bios_receive();
bool bios_carrier();
void init_bios_driver();

}  // namespace serial
