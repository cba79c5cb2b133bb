#pragma once
// The interrupt vectors as the BIOS leaves them at power-on.
#include <array>

#include "platform/machine/cpu.h"

namespace pc {

// The hardware interrupts (vectors 8 to 0Fh) on the BIOS's own handler, which only
// acknowledges the interrupt at the PIC; every other vector 0:0.
std::array<InterruptVector, 256> bios_power_on_vectors();

}  // namespace pc
