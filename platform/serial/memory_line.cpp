// The test's own line.
#include "platform/serial/memory_line.h"

#include <memory>

#include "platform/serial/serial_ports.h"

namespace pc {

// What the program sends gathers in sent_ until take_sent() empties it, and what the test types
// queues in typed_ for receive(), oldest first. A used-up allowance makes send() refuse the byte,
// neither stored nor counted.
bool MemoryLine::send(std::uint8_t byte) {
    if (allowance_) {
        if (*allowance_ == 0) return false;
        --*allowance_;
    }
    sent_.push_back(static_cast<char>(byte));
    ++taken_;
    return true;
}

std::optional<LineByte> MemoryLine::receive() {
    if (typed_.empty()) return std::nullopt;
    const LineByte next = typed_.front();
    typed_.pop_front();
    return next;
}

void MemoryLine::type(std::string_view bytes) {
    for (char c : bytes) typed_.push_back({static_cast<std::uint8_t>(c), 0});
}

void MemoryLine::type_with_error(std::uint8_t byte, std::uint8_t errors) {
    typed_.push_back({byte, errors});
}

std::string MemoryLine::take_sent() {
    std::string taken;
    taken.swap(sent_);
    return taken;
}

MemoryLine& plug_memory_line(int com) {
    auto line = std::make_unique<MemoryLine>();
    // Taken before the move leaves line empty; the object itself stays put, so for COM1 to COM3
    // the reference holds until that port's chip is replaced.
    MemoryLine& plugged = *line;
    plug_serial_line(com, std::move(line));
    return plugged;
}

}  // namespace pc
