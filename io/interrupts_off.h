#pragma once
// Holds the serial interrupt off for a scope (cli), and puts the interrupt flag back as it
// was: inside the handler it stays off, elsewhere sti opens the interrupt window.
#include "platform/machine/cpu.h"

class InterruptsOff {
  public:
    InterruptsOff() : was_on_(pc::interrupts_enabled()) { pc::cli(); }
    ~InterruptsOff() {
        if (was_on_) pc::sti();
    }
    InterruptsOff(const InterruptsOff&) = delete;
    InterruptsOff& operator=(const InterruptsOff&) = delete;

  private:
    bool was_on_;
};
