/*
 * Keeps typed keys in one queue, which push_key fills at the back and int16_read_key empties from
 * the front. The terminal is asked for more only when the queue is empty.
 */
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

std::uint8_t StopKey = 0;

}  // namespace

// Asked on every line of output: the terminal is looked at only now and then.
bool int16_key_waiting() {
    if (buffer().empty()) host_terminal_glance();
    return !buffer().empty();
}

std::uint16_t int16_read_key() {
    host_terminal_render();
    while (buffer().empty()) host_terminal_wait(-1);
    PcKey key = buffer().front();
    buffer().pop_front();
    // Enter, character 13 with scan code 28, comes out as 0x1C0D.
    return static_cast<std::uint16_t>(key.scan << 8 | key.character);
}

void set_stop_key(std::uint8_t character) {
    StopKey = character;
}

bool stop_key_waiting() {
    // Without this test an extended key, whose character is 0, would count as the stop key when
    // none is set.
    if (StopKey == 0) return false;
    if (buffer().empty()) host_terminal_wait(0);
    return !buffer().empty() && buffer().front().character == StopKey;
}

void push_key(PcKey key) {
    buffer().push_back(key);
}

void init_keyboard() {
    buffer().clear();
}

}  // namespace pc
