/*
 * Packs a conference string into bits, lowest bit first: an X at index 10 sets bit 2 of byte 1.
 */
#include "common/conf_flags.h"

#include <cstddef>

ConfFlags conf_string_to_flags(std::string_view conf) {
    ConfFlags flags{};
    for (std::size_t n = 0; n < flags.size() * 8 && n < conf.size(); ++n) {
        if (conf[n] == 'X' || conf[n] == 'x') {
            flags[n / 8] = static_cast<std::uint8_t>(flags[n / 8] | (1u << (n % 8)));
        }
    }
    return flags;
}
