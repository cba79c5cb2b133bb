/*
 * Converts the text of a settings line to a flag or a 16-bit number. Neither conversion reports an
 * error: text that does not fit gives false or 0.
 */
#include <cstdint>

#include "session/pcboard_dat.h"

bool dat_flag(std::string_view line) {
    return !line.empty() && (line[0] == '-' || line[0] == 'Y');
}

namespace {

int digit_value(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (base == 16 && c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (base == 16 && c >= 'a' && c <= 'f') v = c - 'a' + 10;
    return v;
}

}  // namespace

std::int16_t dat_number(std::string_view line) {
    line = line.substr(0, 9);
    std::size_t at = 0;
    while (at < line.size() && line[at] == ' ') ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '-' || line[at] == '+')) negative = line[at++] == '-';
    int base = 10;
    if (at < line.size() && line[at] == '$') {
        base = 16;
        ++at;
    }
    if (at == line.size()) return 0;
    // At most nine characters, so the value fits; only its low 16 bits are kept.
    std::int64_t value = 0;
    for (; at < line.size(); ++at) {
        int d = digit_value(line[at], base);
        // One wrong character voids the whole number, even a trailing space: "15 " gives 0, not
        // 15.
        if (d < 0) return 0;
        value = value * base + d;
    }
    if (negative) value = -value;
    // Larger values wrap into the signed range, so "65535" and "$FFFF" both give -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}
