#pragma once
// The PC keyboard (interrupt 16h): a buffer of keys, each a character and a scan code.
// Extended keys (function keys, cursor keys, Alt-letters) give character 0 and the PC
// scan code. Keys come from the host terminal; tests type them with push_key.
#include <cstdint>

namespace pc {

struct PcKey {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

// AH=01h: is a key waiting? Takes in what the host terminal has delivered, without waiting;
// asked on every line of output, it looks at the terminal only every few ms.
bool int16_key_waiting();
// AH=00h: waits for a key and takes it: AH = scan code, AL = character. The wait blocks
// on the host terminal; with no terminal and no key it never returns (no key is ever
// pressed), using no CPU.
std::uint16_t int16_read_key();

// The program's stop key (a character; 0: none). While it is the next key, a line hands the
// host no output (see stop_key_waiting), so the program takes it before more of the output
// it stops has gone.
void set_stop_key(std::uint8_t character);
// Whether the stop key is the next key, the terminal looked at now: a line asks before it
// hands output to the host.
bool stop_key_waiting();

// A key into the keyboard buffer, as if typed (the host terminal and tests).
void push_key(PcKey key);
// Empties the buffer.
void init_keyboard();

}  // namespace pc
