#pragma once
// The caller's serial line. Two drivers serve it, chosen by UseBiosDriver: the door's
// own interrupt-driven UART driver with 3000-byte rings, and one on the BIOS serial
// services. A session with no modem behind it has no port: com_open sets PortNumber -1
// and every operation then does nothing.
#include <cstdint>
#include <string_view>

#include "platform/serial/serial_lines.h"

extern std::int16_t PortNumber;  // 0 COM1, 1 COM2, 2 COM3, -1 no port
extern bool UseBiosDriver;
extern bool DoorDrawsScreen;       // false: a resident driver echoes the line on the console
extern std::uint8_t FlowStopChar;  // 19 while sending, 255 while a key is awaited
extern bool OutputHeld;
extern bool SevenBitCaller;

// Load-time values.
void init_serial_port();

void com_open();
void com_close();
void com_send(std::string_view text);  // at most 255 characters
bool com_char_ready();
std::uint8_t com_receive();  // 227 when the carrier is gone
bool com_carrier();
// What the host has plugged into the port (unplugged when there is none): a line that could
// not be wired, or one still waiting for its call, has never had a caller on it.
pc::LineStatus com_line_status();
// How the line's output moves as the caller reads (see pc::LineProgress).
pc::LineProgress com_progress();
void com_drain();
void com_throttle();
void com_dtr_off();
void com_dtr_on();

// The stop request (Ctrl-K): both rings emptied, LineCount 9000, TypeAhead emptied.
void abort_output();
