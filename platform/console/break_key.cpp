/*
 * Acts on Ctrl-C alone: raises SIGINT when vector 23h holds no handler, otherwise calls the
 * handler and goes back to the caller once it returns.
 */
#include "platform/console/break_key.h"

#include <csignal>

#include "platform/machine/cpu.h"

namespace pc {

namespace {

constexpr std::uint8_t CtrlC = 3;
constexpr std::uint8_t BreakVector = 0x23;

}  // namespace

void check_break_key(const PcKey& key) {
    if (key.character != CtrlC) return;
    const InterruptVector vector = get_interrupt_vector(BreakVector);
    if (vector.handler == nullptr) {
        std::raise(SIGINT);
        return;
    }
    vector.handler();
}

}  // namespace pc
