#pragma once
// COM1 to COM3: the three UARTs at their port addresses, each with the line PC_COMn wires
// to it, and their interrupt lines to the PIC (COM1 and COM3 share IRQ 4).
#include <cstdint>
#include <memory>

#include "platform/serial/serial_lines.h"

namespace pc {

// Port I/O for the three UARTs (io_ports.cpp dispatches here). A read of LSR or MSR is an
// interrupt window. Each port is wired from PC_COMn at its first use.
std::uint8_t serial_port_read(std::uint16_t port);
void serial_port_write(std::uint16_t port, std::uint8_t value);
// Every wired UART takes what its line delivered.
void poll_serial_ports(bool from_host);
// The IRQ lines in irqs (bit n: IRQ n) follow the chips' interrupt outputs: the PIC calls
// this before it looks at its lines, so that a port access need not tell it of every move.
void settle_serial_irq_lines(std::uint8_t irqs);
// Whether a line may have a byte for a free receiver: a poll without the host has work.
bool serial_input_may_wait();
// Every wired line hands the host what waits to go out; with worth_it_only only a line
// with enough waiting.
void flush_serial_ports(bool worth_it_only);
// A line holds bytes back for its UART's bit rate: a given-up slice ends soon.
bool serial_receive_waiting();
// Every wired line changes only with a report from the host (SerialLine::moves_with_host),
// so a slice may sleep until its deadline; else the lines are looked at now and then.
bool serial_lines_move_with_host();
// What the program's serial driver tells the line behind the UART whose registers start at
// base, beyond the chip: its stop request (Ctrl-K), and its flow stop held or released
// (Ctrl-S). Output the line has not yet handed to the host is part of the driver's transmit
// ring for these: dropped with it, and held with it. Nothing for a UART not yet in use.
void serial_line_drop_output(std::uint16_t base);
void serial_line_hold_output(std::uint16_t base, bool held);
// How that line's output moves (nothing for a UART not yet in use).
LineProgress serial_line_progress(std::uint16_t base);
// The wiring of the line behind the UART whose registers start at base (wired now if it was
// not yet); Unplugged where there is no UART.
LineStatus serial_line_status(std::uint16_t base);

// Plugs a line into COMn (1 to 3) in place of its wiring, with the chip at power-on (tests).
void plug_serial_line(int com, std::unique_ptr<SerialLine> line);
// All three back to power-on, to be wired from the environment again at first use.
void init_uarts();

}  // namespace pc
