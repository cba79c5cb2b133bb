/*
 * Pads, replaces and joins short texts held in fixed-capacity strings, and reads on/off switches
 * from the environment. Results that outgrow their string are cut, not reported. Paths and switch
 * values pass through upcased, so their case does not matter to later comparisons.
 */
#include "support/text_utils.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/host/environment.h"

namespace {

constexpr std::size_t MaxReplacements = 10;

template <std::size_t N>
LString<N> upcased(LString<N> text) {
    upcase_text(text);
    return text;
}

}  // namespace

// Text longer than the width is cut as well: "abcdefg" at width 5 gives "abcde".
LString<80> pad_right(std::string_view text, int width) {
    if (width <= 0) return {};
    std::size_t columns = std::min<std::size_t>(static_cast<std::size_t>(width), 80);
    LString<80> padded = text;
    while (padded.size() < columns) padded += ' ';
    padded.set_length(columns);
    return padded;
}

void replace_all(LString<255>& text, std::string_view pattern, std::string_view replacement) {
    pattern = pattern.substr(0, 65);
    replacement = replacement.substr(0, 65);
    // An empty pattern is found at position 0 every time and would put the replacement in front
    // ten times.
    if (pattern.empty()) return;
    for (std::size_t done = 0; done < MaxReplacements; ++done) {
        // The search starts from the beginning again, so a replacement holding the pattern is
        // itself replaced; the limit ends that. "a" to "aa" on "a" stops at eleven letters.
        std::size_t at = text.view().find(pattern);
        if (at == std::string_view::npos) return;
        std::string joined(text.view().substr(0, at));
        joined += replacement;
        joined += text.view().substr(at + pattern.size());
        text = joined;
    }
}

LString<50> join_path(std::string_view directory, std::string_view name) {
    LString<50> dir = directory;
    LString<50> path = dir;
    // The empty test comes first because it guards the index of the last character.
    if (dir.empty() || dir[dir.size() - 1] != '\\') path += '\\';
    path += LString<50>(name).view();
    return upcased(path);
}

LString<50> join_three(std::string_view a, std::string_view b, std::string_view c) {
    LString<50> joined = a;
    joined += LString<50>(b).view();
    joined += LString<50>(c).view();
    return upcased(joined);
}

bool env_switch_on(std::string_view name) {
    std::optional<std::string> value = pc::get_env(LString<20>(name).view());
    if (!value) return false;
    // A longer value cut to 255 can never read as "ON".
    return upcased(LString<255>(*value)) == "ON";
}
