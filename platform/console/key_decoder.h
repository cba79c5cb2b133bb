#pragma once
// Turns the bytes a host terminal sends into PC keys, by tables: xterm and tmux cursor
// and function key sequences with their modifier parameter (1 + Shift 1, Alt 2, Ctrl 4),
// Alt as an ESC prefix, a lone ESC as the Esc key. Bytes above 127 are keys of their own.
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/console/keyboard.h"

namespace pc {

struct DecodedKey {
    std::size_t consumed = 0;  // 0: the bytes so far may still become a sequence
    std::optional<PcKey> key;  // empty: the consumed bytes are no key (an unknown sequence)
};

// Decodes the key at the start of bytes (not empty). With no_more_coming (the short wait
// for the rest of a sequence has passed) an incomplete sequence is decided at once: ESC
// alone is Esc, ESC and one character is Alt with it, anything else is dropped.
DecodedKey decode_key(std::string_view bytes, bool no_more_coming);

}  // namespace pc
