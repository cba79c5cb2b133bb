#pragma once
// The CPU as the system sees it: the interrupt vector table and the interrupt flag. The
// I/O ports are io_ports.h; interrupts are delivered at interrupt windows
// (interrupt_window.h), so whatever the program does between cli and sti is atomic.
#include <cstdint>

namespace pc {

struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    friend bool operator==(const FarPointer&, const FarPointer&) = default;
};

using InterruptHandler = void (*)();

// One entry of the table: the far address a program sees and the code that runs there.
struct InterruptVector {
    FarPointer address;
    InterruptHandler handler = nullptr;
    friend bool operator==(const InterruptVector&, const InterruptVector&) = default;
};

// Interrupt 21h, AH = 35h and 25h.
InterruptVector get_interrupt_vector(std::uint8_t number);
void set_interrupt_vector(std::uint8_t number, InterruptVector vector);
// The vector for a handler of the program: a far address in its code that is the same for
// the same handler every time it is asked.
InterruptVector vector_for(InterruptHandler handler);

void cli();
// Turns the flag on; an interrupt window.
void sti();
bool interrupts_enabled();

// Power-on state: the flag on, hardware interrupt vectors on the BIOS's handler (which
// only acknowledges the interrupt), all others 0:0.
void init_cpu();

}  // namespace pc
