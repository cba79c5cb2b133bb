// COM1 to COM3: three UARTs at their addresses, their lines, and their IRQ lines to the PIC.
#include "platform/serial/serial_ports.h"

#include <array>

#include "platform/machine/interrupt_window.h"
#include "platform/machine/pic.h"
#include "platform/serial/uart.h"

namespace pc {

namespace {

struct SerialPort {
    std::uint16_t base;
    int irq;
    std::unique_ptr<Uart> chip;  // none until first used
};

// Constant-initialised: every port access goes through here.
std::array<SerialPort, 3> port_table{
    {{Com1Base, 4, nullptr}, {Com2Base, 3, nullptr}, {Com3Base, 4, nullptr}}};

std::array<SerialPort, 3>& ports() {
    return port_table;
}

SerialPort* port_at(std::uint16_t address) {
    for (SerialPort& port : ports()) {
        if (address >= port.base && address < port.base + 8) return &port;
    }
    return nullptr;
}

// Out of line: it runs once per port, and every port access passes here.
[[gnu::noinline]] void wire(SerialPort& port) {
    const int com = static_cast<int>(&port - ports().data()) + 1;
    port.chip = std::make_unique<Uart>(wire_serial_line(com));
}

Uart& chip_of(SerialPort& port) {
    if (!port.chip) [[unlikely]]
        wire(port);
    return *port.chip;
}

// COM1 and COM3 share IRQ 4: the line is up while either chip drives it. The PIC is
// told only of a change.
void update_irq_lines() {
    constexpr std::uint8_t SerialIrqs = 1u << 3 | 1u << 4;
    std::uint8_t up = 0;
    for (const SerialPort& port : ports()) {
        if (port.chip && port.chip->interrupt_line())
            up |= static_cast<std::uint8_t>(1u << port.irq);
    }
    if (up == (pic_irq_lines() & SerialIrqs)) return;
    pic_set_irq_line(3, up & 1u << 3);
    pic_set_irq_line(4, up & 1u << 4);
}

}  // namespace

std::uint8_t serial_port_read(std::uint16_t address) {
    SerialPort* port = port_at(address);
    if (port == nullptr) return 0xFF;
    Uart& chip = chip_of(*port);
    const auto reg = static_cast<std::uint8_t>(address - port->base);
    if (reg == UartLsr || reg == UartMsr) interrupt_window();
    const std::uint8_t value = chip.read(reg);
    update_irq_lines();
    return value;
}

void serial_port_write(std::uint16_t address, std::uint8_t value) {
    SerialPort* port = port_at(address);
    if (port == nullptr) return;
    chip_of(*port).write(static_cast<std::uint8_t>(address - port->base), value);
    update_irq_lines();
}

void poll_serial_ports(bool from_host) {
    for (SerialPort& port : ports()) {
        if (port.chip) port.chip->poll(from_host);
    }
    update_irq_lines();
}

void flush_serial_ports(bool worth_it_only) {
    for (SerialPort& port : ports()) {
        if (port.chip) port.chip->flush(worth_it_only);
    }
}

bool serial_receive_waiting() {
    for (const SerialPort& port : ports()) {
        if (port.chip && port.chip->receive_waiting()) return true;
    }
    return false;
}

namespace {

Uart* chip_in_use_at(std::uint16_t base) {
    SerialPort* port = port_at(base);
    return port != nullptr && port->base == base ? port->chip.get() : nullptr;
}

}  // namespace

void serial_line_drop_output(std::uint16_t base) {
    if (Uart* chip = chip_in_use_at(base)) chip->drop_output();
}

void serial_line_hold_output(std::uint16_t base, bool held) {
    if (Uart* chip = chip_in_use_at(base)) chip->hold_output(held);
}

LineProgress serial_line_progress(std::uint16_t base) {
    const Uart* chip = chip_in_use_at(base);
    return chip != nullptr ? chip->line_progress() : LineProgress{};
}

LineStatus serial_line_status(std::uint16_t base) {
    SerialPort* port = port_at(base);
    if (port == nullptr || port->base != base) return {LineState::Unplugged, {}};
    return chip_of(*port).line_wiring();
}

void plug_serial_line(int com, std::unique_ptr<SerialLine> line) {
    if (com < 1 || com > 3) return;
    SerialPort& port = ports()[static_cast<std::size_t>(com - 1)];
    port.chip.reset();
    port.chip = std::make_unique<Uart>(std::move(line));
    update_irq_lines();
}

void init_uarts() {
    for (SerialPort& port : ports()) port.chip.reset();
    update_irq_lines();
}

}  // namespace pc
