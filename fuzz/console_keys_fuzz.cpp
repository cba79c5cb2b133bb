// The console key decoder: whatever the sysop's terminal sends, every step takes at least
// one byte once the wait for the rest of a sequence is over, and every key it yields is one
// a PC keyboard gives. A key once decided does not change with the bytes still to come.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/console/key_decoder.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

// The decoder waits for more only while the bytes can still become a terminal sequence, and
// none is longer than this.
constexpr std::size_t LongestWait = 32;

// The scan codes of the PC BIOS's extended keys (character 0): Ctrl-2, the Alt keys of the
// main block, the function keys in all four shifts, the cursor block with Ctrl and Alt,
// Shift-Tab, Alt-Tab.
constexpr std::array<bool, 256> make_extended() {
    std::array<bool, 256> is{};
    auto span = [&is](int first, int last) {
        for (int scan = first; scan <= last; ++scan) is[static_cast<std::size_t>(scan)] = true;
    };
    span(3, 3);      // Ctrl-2
    span(14, 28);    // Alt-Backspace, Shift-Tab, Alt-Q..], Alt-Enter
    span(30, 41);    // Alt-A..`
    span(43, 53);    // Alt-\, Alt-Z../
    span(59, 68);    // F1-F10
    span(71, 73);    // Home, Up, PgUp
    span(75, 75);    // Left
    span(77, 77);    // Right
    span(79, 83);    // End, Down, PgDn, Ins, Del
    span(84, 113);   // Shift-, Ctrl-, Alt-F1..F10
    span(115, 141);  // Ctrl cursor keys, Alt-1..=, Ctrl-PgUp, F11 and F12, Ctrl-Up
    span(145, 147);  // Ctrl-Down, Ctrl-Ins, Ctrl-Del
    span(151, 153);  // Alt-Home, Alt-Up, Alt-PgUp
    span(155, 155);  // Alt-Left
    span(157, 157);  // Alt-Right
    span(159, 163);  // Alt-End .. Alt-Del
    span(165, 165);  // Alt-Tab
    return is;
}
constexpr std::array<bool, 256> Extended = make_extended();

// A character key of the main block carries its key's scan code (Esc 1 to Space 57); a
// character above 127 has no key of its own (scan 0), as when typed with Alt and the keypad.
bool pc_key(const pc::PcKey& key) {
    if (key.character == 0) return Extended[key.scan];
    if (key.character >= 0x80) return key.scan == 0;
    return key.character != 0x7F && key.scan >= 1 && key.scan <= 57;
}

// The start of bytes with more bytes after it (bytes past a sequence's length cannot matter).
std::string_view followed(std::string_view bytes) {
    static std::array<char, 2 * LongestWait + 2> head;
    const std::size_t kept = std::min(bytes.size(), 2 * LongestWait);
    std::copy_n(bytes.begin(), kept, head.begin());
    head[kept] = '\x1b';
    head[kept + 1] = '[';
    return {head.data(), kept + 2};
}

bool same(const pc::DecodedKey& a, const pc::DecodedKey& b) {
    return a.consumed == b.consumed && a.key == b.key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        pc::DecodedKey decoded = pc::decode_key(rest, false);
        check(decoded.consumed <= rest.size());
        if (decoded.consumed == 0) {
            check(rest.size() < LongestWait);
            decoded = pc::decode_key(rest, true);
            check(decoded.consumed >= 1 && decoded.consumed <= rest.size());
        } else {
            check(same(pc::decode_key(rest, true), decoded));
            check(same(pc::decode_key(followed(rest), false), decoded));
        }
        if (decoded.key) check(pc_key(*decoded.key));
        rest.remove_prefix(decoded.consumed);
    }
    return 0;
}
