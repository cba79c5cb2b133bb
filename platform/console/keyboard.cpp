#include "platform/console/keyboard.h"

#include <deque>

#include "platform/console/host_terminal_drawing.h"
#include "platform/console/host_terminal_keys.h"

namespace pc {
namespace {

std::deque<PcKey>& buffer() {
    static std::deque<PcKey> keys;
    return keys;
}

}  // namespace

// Asked on every line of output: the terminal is looked at only now and then.
std::optional<std::uint16_t> int16_peek_key() {
    if (buffer().empty()) host_terminal_glance();
    if (buffer().empty()) return std::nullopt;
    const PcKey& key = buffer().front();
    return static_cast<std::uint16_t>(key.scan << 8 | key.character);
}

bool int16_key_waiting() {
    return int16_peek_key().has_value();
}

std::uint16_t int16_read_key() {
    host_terminal_render();
    while (buffer().empty()) host_terminal_wait(-1);
    PcKey key = buffer().front();
    buffer().pop_front();
    return static_cast<std::uint16_t>(key.scan << 8 | key.character);
}

void push_key(PcKey key) {
    buffer().push_back(key);
}

void init_keyboard() {
    buffer().clear();
}

}  // namespace pc
