#pragma once
// The PC keyboard (interrupt 16h): a buffer of keys, each a character and a scan code.
// Extended keys (function keys, cursor keys, Alt-letters) give character 0 and the PC
// scan code. Keys come from the host terminal; tests type them with push_key.
#include <cstdint>
#include <optional>

namespace pc {

struct PcKey {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

// AH=01h: the key waiting, if any (AH = scan code, AL = character), left in the buffer.
// Takes in what the host terminal has delivered, without waiting; asked on every line of
// output, it looks at the terminal only every few ms.
std::optional<std::uint16_t> int16_peek_key();
bool int16_key_waiting();  // the same, asking only whether one waits
// AH=00h: waits for a key and takes it: AH = scan code, AL = character. The wait blocks
// on the host terminal; with no terminal and no key it never returns (no key is ever
// pressed), using no CPU.
std::uint16_t int16_read_key();

// A key into the keyboard buffer, as if typed (the host terminal and tests).
void push_key(PcKey key);
// Empties the buffer.
void init_keyboard();

}  // namespace pc
