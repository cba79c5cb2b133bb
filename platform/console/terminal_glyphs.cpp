/*
 * Fills a table with the glyph and locale bytes of each PC character, so that later lookups are
 * plain array reads. It has to be filled again if the locale's character set changes.
 */
#include "platform/console/terminal_glyphs.h"

#include <array>
#include <climits>
#include <cwchar>

#include "platform/console/cp437.h"

namespace pc {
namespace {

struct Shown {
    wchar_t glyph = L' ';
    std::array<char, MB_LEN_MAX> bytes{' '};
    std::size_t length = 1;
};

std::array<Shown, 256> shown;

// False when the locale's character set has no such character.
bool encode(Shown& s) {
    // A fresh state for each character, so that a failed conversion leaves nothing behind for the
    // next one.
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(s.bytes.data(), s.glyph, &state);
    if (length == static_cast<std::size_t>(-1)) return false;
    s.length = length;
    return true;
}

}  // namespace

void choose_terminal_glyphs() {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto character = static_cast<std::uint8_t>(i);
        Shown& s = shown[i];
        s.glyph = static_cast<wchar_t>(cp437_to_unicode(character));
        if (encode(s)) continue;
        s.glyph = static_cast<wchar_t>(cp437_to_ascii(character));
        encode(s);
    }
}

wchar_t terminal_glyph(std::uint8_t character) {
    return shown[character].glyph;
}

std::string_view terminal_glyph_bytes(std::uint8_t character) {
    // The view points into the table, so a later choose_terminal_glyphs changes the bytes under
    // it.
    const Shown& s = shown[character];
    return {s.bytes.data(), s.length};
}

}  // namespace pc
