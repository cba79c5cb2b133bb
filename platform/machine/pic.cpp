// The 8259: mask, edge-latched requests, in-service bits and the end of interrupt.
#include "platform/machine/pic.h"

#include "platform/machine/cpu.h"
#include "platform/serial/serial_ports.h"

namespace pc {

namespace {

constexpr std::uint8_t PowerOnMask = 0xB8;

struct Pic {
    std::uint8_t mask = PowerOnMask;
    std::uint8_t lines = 0;     // IRQ lines now up
    std::uint8_t requests = 0;  // latched on a rising edge
    std::uint8_t in_service = 0;
};

Pic pic;

// Entering a handler turns the flag off; the return from interrupt turns it back on, also
// when the handler ends the program.
class HandlerFrame {
  public:
    HandlerFrame() { cli(); }
    ~HandlerFrame() { sti(); }
    HandlerFrame(const HandlerFrame&) = delete;
    HandlerFrame& operator=(const HandlerFrame&) = delete;
};

}  // namespace

std::uint8_t pic_read(std::uint16_t port) {
    return port == PicMaskPort ? pic.mask : 0xFF;
}

void pic_write(std::uint16_t port, std::uint8_t value) {
    if (port == PicMaskPort) {
        pic.mask = value;
    } else if (port == PicCommandPort && value == PicEndOfInterrupt) {
        pic.in_service &=
            static_cast<std::uint8_t>(pic.in_service - 1);  // lowest bit: the highest priority
    }
}

void pic_set_irq_line(int irq, bool up) {
    if (irq < 0 || irq > 7) return;
    const auto bit = static_cast<std::uint8_t>(1u << irq);
    if (up) {
        if ((pic.lines & bit) == 0) pic.requests |= bit;
        pic.lines |= bit;
    } else {
        pic.lines &= static_cast<std::uint8_t>(~bit);
        pic.requests &=
            static_cast<std::uint8_t>(~bit);  // the request went away before it was taken
    }
}

bool pic_deliver() {
    if (!interrupts_enabled() || pic.in_service != 0) return false;
    settle_serial_irq_lines(static_cast<std::uint8_t>(~pic.mask));  // masked lines can wait
    const auto due = static_cast<std::uint8_t>(pic.requests & pic.lines & ~pic.mask);
    if (due == 0) return false;
    for (int irq = 0; irq < 8; ++irq) {
        const auto bit = static_cast<std::uint8_t>(1u << irq);
        if ((due & bit) == 0) continue;
        const InterruptVector vector =
            get_interrupt_vector(static_cast<std::uint8_t>(PicFirstVector + irq));
        if (vector.handler == nullptr) return false;  // 0:0 installed: nothing to run
        pic.requests &= static_cast<std::uint8_t>(~bit);
        pic.in_service |= bit;
        const HandlerFrame frame;
        vector.handler();
        return true;
    }
    return false;
}

std::uint8_t pic_irq_lines() {
    settle_serial_irq_lines(0xFF);
    return pic.lines;
}

std::uint8_t pic_requests() {
    settle_serial_irq_lines(0xFF);
    return pic.requests;
}

std::uint8_t pic_in_service() {
    return pic.in_service;
}

void init_pic() {
    pic = Pic{};
}

}  // namespace pc
