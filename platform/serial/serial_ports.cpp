// COM1 to COM3: three UARTs at their addresses, their lines, and their IRQ lines to the PIC.
#include "platform/serial/serial_ports.h"

#include <array>
#include <bit>

#include "platform/machine/interrupt_window.h"
#include "platform/machine/multitasker.h"
#include "platform/machine/pic.h"
#include "platform/serial/uart.h"

namespace pc {

namespace {

struct SerialPort {
    std::uint16_t base;
    int irq;
    int sharer;                  // the index of the other port on the same IRQ line; -1: none
    std::unique_ptr<Uart> chip;  // none until first used
    bool drives_irq = false;     // the chip's interrupt line is up
};

// Constant-initialised: every port access goes through here.
std::array<SerialPort, 3> port_table{
    {{Com1Base, 4, 2, nullptr}, {Com2Base, 3, -1, nullptr}, {Com3Base, 4, 0, nullptr}}};

std::array<SerialPort, 3>& ports() {
    return port_table;
}

// Bit n: COMn+1 has a chip. A window visits only those.
unsigned wired_ports = 0;
// Bit n: a chip drives IRQ n.
std::uint8_t wired_irqs = 0;

// With both chips on IRQ 4 wired, the order of their moves matters to the shared line, so
// the PIC is told after every access.
constexpr unsigned SharingPorts = 0b101;
bool settle_each_access = false;

void note_wired(SerialPort& port) {
    wired_ports |= 1u << (&port - port_table.data());
    wired_irqs |= static_cast<std::uint8_t>(1u << port.irq);
    settle_each_access = (wired_ports & SharingPorts) == SharingPorts;
}

template <typename Visit>
void for_each_chip(Visit visit) {
    for (unsigned left = wired_ports; left != 0; left &= left - 1) {
        visit(port_table[static_cast<std::size_t>(std::countr_zero(left))]);
    }
}

// Each chip decodes the eight addresses from its base; COM1, where a door mostly finds
// its caller, is tried first.
SerialPort* port_at(std::uint16_t address) {
    const unsigned base = address & ~7u;
    if (base == Com1Base) [[likely]]
        return &port_table[0];
    if (base == Com2Base) return &port_table[1];
    if (base == Com3Base) return &port_table[2];
    return nullptr;
}

// Whether a line may have a byte for a free receiver: without one, a window inside a
// handler has nothing to do.
bool input_may_wait = true;

void note_input(const Uart& chip) {
    input_may_wait = input_may_wait || chip.can_take_byte();
}

// Out of line: it runs once per port, and every port access passes here.
[[gnu::noinline]] void wire(SerialPort& port) {
    const int com = static_cast<int>(&port - ports().data()) + 1;
    port.chip = std::make_unique<Uart>(wire_serial_line(com));
    note_wired(port);
    note_input(*port.chip);
}

Uart& chip_of(SerialPort& port) {
    if (!port.chip) [[unlikely]]
        wire(port);
    return *port.chip;
}

// COM1 and COM3 share IRQ 4: the line is up while either chip drives it. The PIC hears of
// a line only when it changes.
void move_interrupt_line(SerialPort& port, bool up) {
    port.drives_irq = up;
    if (port.sharer >= 0 && port_table[static_cast<std::size_t>(port.sharer)].drives_irq) return;
    pic_set_irq_line(port.irq, up);
}

// The PIC is told of a chip's output only when it looks (settle_serial_irq_lines): a fall
// since it last looked is passed on before the output as it is now, so that a fall and a
// rise in between latch a request as they would have one by one.
void follow_interrupt_line(SerialPort& port, Uart& chip) {
    if (chip.take_fall() && port.drives_irq) move_interrupt_line(port, false);
    const bool up = chip.interrupt_line();
    if (up != port.drives_irq) move_interrupt_line(port, up);
}

// Out of line: the PIC looks at every window, and mostly no output has moved.
[[gnu::noinline]] void settle_line(SerialPort& port) {
    follow_interrupt_line(port, *port.chip);
}

void after_access() {
    if (settle_each_access) [[unlikely]]
        settle_serial_irq_lines(0xFF);
}

}  // namespace

namespace {

[[gnu::noinline]] void settle_chips(std::uint8_t irqs) {
    for_each_chip([&](SerialPort& port) {
        const Uart& chip = *port.chip;
        if ((irqs >> port.irq & 1) == 0) return;
        if (chip.output_fell() || chip.interrupt_line() != port.drives_irq) [[unlikely]]
            settle_line(port);
    });
}

}  // namespace

void settle_serial_irq_lines(std::uint8_t irqs) {
    if (wired_irqs & irqs) settle_chips(irqs);
}

std::uint8_t serial_port_read(std::uint16_t address) {
    SerialPort* port = port_at(address);
    if (port == nullptr) return 0xFF;
    Uart& chip = chip_of(*port);
    const auto reg = static_cast<std::uint8_t>(address & 7);
    if (reg == UartLsr || reg == UartMsr) interrupt_window();
    const std::uint8_t value = chip.read(reg);
    after_access();
    if (reg == UartData) note_input(chip);  // the receiver is free for the next byte
    return value;
}

void serial_port_write(std::uint16_t address, std::uint8_t value) {
    SerialPort* port = port_at(address);
    if (port == nullptr) return;
    chip_of(*port).write(static_cast<std::uint8_t>(address & 7), value);
    after_access();
}

bool serial_input_may_wait() {
    return input_may_wait;
}

void poll_serial_ports(bool from_host) {
    if (!from_host && !input_may_wait) return;
    input_may_wait = false;
    const std::uint32_t host_asked = host_asked_count();
    for_each_chip([&](SerialPort& port) {
        Uart& chip = *port.chip;
        if (!(from_host ? chip.host_poll_due(host_asked) : chip.can_take_byte())) return;
        chip.poll(from_host, host_asked);
        note_input(chip);
    });
    // A poll only raises outputs, and raises latch the same in any order: no need to tell
    // the PIC now even with IRQ 4 shared.
}

void flush_serial_ports(bool worth_it_only) {
    for_each_chip([&](SerialPort& port) { port.chip->flush(worth_it_only); });
}

bool serial_receive_waiting() {
    bool waiting = false;
    for_each_chip([&](SerialPort& port) { waiting = waiting || port.chip->receive_waiting(); });
    return waiting;
}

bool serial_lines_move_with_host() {
    bool all = true;
    for_each_chip([&](SerialPort& port) { all = all && port.chip->line_moves_with_host(); });
    return all;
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
    note_wired(port);
    follow_interrupt_line(port, *port.chip);
    note_input(*port.chip);
}

void init_uarts() {
    for (SerialPort& port : ports()) {
        port.chip.reset();
        if (port.drives_irq) move_interrupt_line(port, false);
    }
    wired_ports = 0;
    wired_irqs = 0;
    settle_each_access = false;
}

}  // namespace pc
