#pragma once
// The 8259 interrupt controller: mask register at port 21h, commands at 20h (20h there is
// the non-specific end of interrupt). Requests are latched on a rising edge of an IRQ line,
// as on the PC's bus; one is delivered, on vector 8 + IRQ, when the line is still up, its
// mask bit is clear, the interrupt flag is on and no handler is running (none in service).
#include <cstdint>

namespace pc {

constexpr std::uint16_t PicCommandPort = 0x20;
constexpr std::uint16_t PicMaskPort = 0x21;
constexpr std::uint8_t PicEndOfInterrupt = 0x20;
constexpr std::uint8_t PicFirstVector = 0x08;

std::uint8_t pic_read(std::uint16_t port);
void pic_write(std::uint16_t port, std::uint8_t value);

// A device drives its IRQ line (0 to 7) up or down.
void pic_set_irq_line(int irq, bool up);
// Calls the handler of the highest-priority interrupt that is due; false when none is.
bool pic_deliver();

std::uint8_t pic_irq_lines();   // the IRQ lines now up
std::uint8_t pic_requests();    // latched, not yet delivered
std::uint8_t pic_in_service();  // delivered, not yet acknowledged

// Power-on state: timer, keyboard and cascade unmasked, the serial IRQs masked (B8h).
void init_pic();

}  // namespace pc
