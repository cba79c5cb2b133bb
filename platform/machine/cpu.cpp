// Vector table, interrupt flag and interrupt windows of the PC's CPU.
#include "platform/machine/cpu.h"

#include <array>
#include <vector>

#include "platform/machine/multitasker.h"
#include "platform/machine/pic.h"
#include "platform/serial/serial_ports.h"

namespace pc {

namespace {

constexpr std::uint16_t ProgramCodeSegment = 0x1000;
constexpr FarPointer BiosIrqHandlerAddress{0xF000, 0xFF23};

// Unexpected hardware interrupts: the BIOS acknowledges them and returns.
void bios_irq_handler() {
    pic_write(PicCommandPort, PicEndOfInterrupt);
}

std::array<InterruptVector, 256> power_on_vectors() {
    std::array<InterruptVector, 256> table{};
    for (int irq = 0; irq < 8; ++irq) {
        table[PicFirstVector + irq] = {BiosIrqHandlerAddress, bios_irq_handler};
    }
    return table;
}

std::array<InterruptVector, 256>& vectors() {
    static std::array<InterruptVector, 256> table = power_on_vectors();
    return table;
}

bool interrupt_flag = true;
bool window_open = false;

// A window reached from inside another (a status read in a handler) only updates the
// UARTs: the handler is still running, so nothing can be delivered.
class WindowGuard {
  public:
    WindowGuard() : nested_(window_open) { window_open = true; }
    ~WindowGuard() { window_open = nested_; }
    WindowGuard(const WindowGuard&) = delete;
    WindowGuard& operator=(const WindowGuard&) = delete;
    bool nested() const { return nested_; }

  private:
    bool nested_;
};

}  // namespace

InterruptVector get_interrupt_vector(std::uint8_t number) {
    return vectors()[number];
}

void set_interrupt_vector(std::uint8_t number, InterruptVector vector) {
    vectors()[number] = vector;
}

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

void sti() {
    interrupt_flag = true;
    interrupt_window();
}

bool interrupts_enabled() {
    return interrupt_flag;
}

void interrupt_window() {
    const WindowGuard guard;
    if (guard.nested()) {
        poll_serial_ports(false);
        return;
    }
    // The host is asked once per window, so a flooding line cannot hold the program here.
    check_wake_sources();
    poll_serial_ports(true);
    while (pic_deliver()) poll_serial_ports(false);
    flush_serial_ports(true);
}

void init_cpu() {
    vectors() = power_on_vectors();
    interrupt_flag = true;
}

}  // namespace pc
