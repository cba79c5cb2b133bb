// Vector table and interrupt flag of the PC's CPU.
#include "platform/machine/cpu.h"

#include <array>
#include <vector>

#include "platform/machine/bios_vectors.h"
#include "platform/machine/interrupt_window.h"

namespace pc {

namespace {

constexpr std::uint16_t ProgramCodeSegment = 0x1000;

// Built on first use, so code that runs during static initialisation already finds the BIOS
// vectors in place.
std::array<InterruptVector, 256>& vectors() {
    static std::array<InterruptVector, 256> table = bios_power_on_vectors();
    return table;
}

bool interrupt_flag = true;

}  // namespace

InterruptVector get_interrupt_vector(std::uint8_t number) {
    return vectors()[number];
}

void set_interrupt_vector(std::uint8_t number, InterruptVector vector) {
    vectors()[number] = vector;
}

// The handler's place in the known list fixes its address: the first one asked for gets 1000:0100,
// the third 1000:0120. Entries must stay in order, and init_cpu leaves them alone, so addresses
// survive a reset.
InterruptVector vector_for(InterruptHandler handler) {
    static std::vector<InterruptHandler> known;
    std::size_t index = 0;
    while (index < known.size() && known[index] != handler) ++index;
    if (index == known.size()) known.push_back(handler);
    const auto offset = static_cast<std::uint16_t>(0x0100 + 0x10 * index);
    return {{ProgramCodeSegment, offset}, handler};
}

void cli() {
    interrupt_flag = false;
}

// The flag must be on before the window opens, since pic_deliver returns at once while it is off.
void sti() {
    interrupt_flag = true;
    interrupt_window();
}

bool interrupts_enabled() {
    return interrupt_flag;
}

void init_cpu() {
    vectors() = bios_power_on_vectors();
    interrupt_flag = true;
}

}  // namespace pc
