#pragma once
// Minutes are kept in 16-bit signed words (PCBOARD.SYS, the USERS record). A sum beyond the
// word's range stops at its end instead of wrapping: an allowance near 32767 (what boards
// write for callers without a limit) plus added time stays the most there is, never a
// negative number that ends the call at once.
#include <algorithm>
#include <cstdint>
#include <limits>

constexpr std::int16_t saturated_minutes(std::int32_t sum) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        sum, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}
