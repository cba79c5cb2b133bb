#include "platform/machine/bios_vectors.h"

#include "platform/machine/pic.h"

namespace pc {

namespace {

constexpr FarPointer BiosIrqHandlerAddress{0xF000, 0xFF23};

// Unexpected hardware interrupts: the BIOS acknowledges them and returns.
void bios_irq_handler() {
    pic_write(PicCommandPort, PicEndOfInterrupt);
}

}  // namespace

std::array<InterruptVector, 256> bios_power_on_vectors() {
    std::array<InterruptVector, 256> table{};
    for (int irq = 0; irq < 8; ++irq) {
        table[PicFirstVector + irq] = {BiosIrqHandlerAddress, bios_irq_handler};
    }
    return table;
}

}  // namespace pc
