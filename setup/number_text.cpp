/*
 * Checks the shape of a typed word by hand and converts it only when the whole word fits. Both
 * parsers push one index through the word with the shared sign and digit helpers, and refuse the
 * word unless the index ends exactly at its end. amount_text goes the other way, from value to
 * screen.
 */
#include "setup/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Skips a run of digits from at; false when there is none.
bool digits(std::string_view word, std::size_t& at) {
    std::size_t start = at;
    while (at < word.size() && is_digit(word[at])) ++at;
    return at > start;
}

void sign(std::string_view word, std::size_t& at) {
    if (at < word.size() && (word[at] == '+' || word[at] == '-')) ++at;
}

// The working real reaches just below 2^127.
const double LargestAmount = std::ldexp(1.0, 127);

}  // namespace

std::optional<std::int32_t> parse_whole_number(std::string_view word) {
    std::size_t at = 0;
    sign(word, at);
    if (!digits(word, at) || at != word.size()) return std::nullopt;
    bool negative = word[0] == '-';
    std::int64_t value = 0;
    for (std::size_t i = word[0] == '+' || negative ? 1 : 0; i < word.size(); ++i) {
        value = value * 10 + (word[i] - '0');
        // One more than the largest 32-bit value passes here, so that -2147483648 can be read;
        // +2147483648 is refused below, once the sign is known. Testing after each digit also
        // keeps long words from overflowing the 64-bit value.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<double> parse_amount(std::string_view word) {
    std::size_t at = 0;
    sign(word, at);
    if (!digits(word, at)) return std::nullopt;
    if (at < word.size() && word[at] == '.') {
        ++at;
        if (!digits(word, at)) return std::nullopt;
    }
    if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
        ++at;
        sign(word, at);
        if (!digits(word, at)) return std::nullopt;
    }
    if (at != word.size()) return std::nullopt;
    std::string text(word);
    double value = std::strtod(text.c_str(), nullptr);
    // A well-formed word can still be too big: 1e999 becomes infinity, and 2e38 is finite but
    // above 2^127.
    if (!std::isfinite(value) || std::fabs(value) >= LargestAmount) return std::nullopt;
    return value;
}

std::string amount_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%.10E", value < 0 ? '-' : ' ', std::fabs(value));
    return text;
}
