#include "services/memory_report.h"

#include <malloc.h>
#include <pthread.h>

#include <cstdint>
#include <string>

#include "io/local_screen.h"
#include "support/dos_memory.h"

namespace {

// Bytes of stack below the current position: what the stack pointer shows on the PC.
std::uint64_t stack_position() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
    void* low = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &low, &size);
    pthread_attr_destroy(&attributes);
    const char here = 0;
    const auto at = reinterpret_cast<std::uintptr_t>(&here);
    const auto bottom = reinterpret_cast<std::uintptr_t>(low);
    return at > bottom && at - bottom <= size ? at - bottom : 0;
}

}  // namespace

void memory_report() {
    // The door has no overlays: their four figures are 0.
    std::string line = "[A" + std::to_string(dos_largest_block()) + "/B0/R0/T0/L0]";
    line += std::to_string(stack_position()) + "/" + std::to_string(mallinfo2().fordblks);
    window_write_line(line);
}
