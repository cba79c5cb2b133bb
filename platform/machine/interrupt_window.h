#pragma once
// The machine's scheduler. The PC is single-threaded: hardware interrupts are delivered
// only at interrupt windows (sti, a given-up time slice, a read of a UART status
// register), so whatever the program does between cli and sti is atomic.
namespace pc {

// Reads what the lines delivered (without waiting), updates the UARTs and calls the vector
// of each interrupt that is due.
void interrupt_window();

}  // namespace pc
