/*
 * Translates a PC character to Unicode, to an ASCII look-alike or to UTF-8. Printable ASCII stands
 * for itself and has no table entry; the other values are found in Glyphs by their position,
 * through glyph_of. The UTF-8 form is built from the Unicode one, so a glyph changed in the table
 * changes in both. The table is constant, so no call has to come first.
 */
#include "platform/cp437.h"

#include <array>
#include <cstddef>

namespace pc {
namespace {

// 16 bits are enough because no glyph in the table lies above U+FFFF, which is also why
// cp437_to_utf8 stops at three bytes.
struct Glyph {
    char16_t unicode;
    char ascii;  // what a terminal without the glyph shows instead
};

// Every PC character that is not printable ASCII, in byte order: 00h-1Fh, 7Fh, 80h-FFh.
// Boxes become + - |, arrows and triangles ^ v < >, shades and blocks #, accented letters
// their base letter.
constexpr std::array<Glyph, 161> Glyphs = {{
    // 00h-1Fh
    {u' ', ' '},
    {u'\u263A', 'o'},
    {u'\u263B', 'o'},
    {u'\u2665', '*'},
    {u'\u2666', '*'},
    {u'\u2663', '*'},
    {u'\u2660', '*'},
    {u'\u2022', '*'},
    {u'\u25D8', '#'},
    {u'\u25CB', 'o'},
    {u'\u25D9', '#'},
    {u'\u2642', 'm'},
    {u'\u2640', 'f'},
    {u'\u266A', 'd'},
    {u'\u266B', 'd'},
    {u'\u263C', '*'},
    {u'\u25BA', '>'},
    {u'\u25C4', '<'},
    {u'\u2195', '|'},
    {u'\u203C', '!'},
    {u'\u00B6', 'P'},
    {u'\u00A7', 'S'},
    {u'\u25AC', '-'},
    {u'\u21A8', '|'},
    {u'\u2191', '^'},
    {u'\u2193', 'v'},
    {u'\u2192', '>'},
    {u'\u2190', '<'},
    {u'\u221F', 'L'},
    {u'\u2194', '-'},
    {u'\u25B2', '^'},
    {u'\u25BC', 'v'},
    // 7Fh
    {u'\u2302', '^'},
    // 80h-9Fh
    {u'\u00C7', 'C'},
    {u'\u00FC', 'u'},
    {u'\u00E9', 'e'},
    {u'\u00E2', 'a'},
    {u'\u00E4', 'a'},
    {u'\u00E0', 'a'},
    {u'\u00E5', 'a'},
    {u'\u00E7', 'c'},
    {u'\u00EA', 'e'},
    {u'\u00EB', 'e'},
    {u'\u00E8', 'e'},
    {u'\u00EF', 'i'},
    {u'\u00EE', 'i'},
    {u'\u00EC', 'i'},
    {u'\u00C4', 'A'},
    {u'\u00C5', 'A'},
    {u'\u00C9', 'E'},
    {u'\u00E6', 'a'},
    {u'\u00C6', 'A'},
    {u'\u00F4', 'o'},
    {u'\u00F6', 'o'},
    {u'\u00F2', 'o'},
    {u'\u00FB', 'u'},
    {u'\u00F9', 'u'},
    {u'\u00FF', 'y'},
    {u'\u00D6', 'O'},
    {u'\u00DC', 'U'},
    {u'\u00A2', 'c'},
    {u'\u00A3', 'L'},
    {u'\u00A5', 'Y'},
    {u'\u20A7', 'P'},
    {u'\u0192', 'f'},
    // A0h-BFh
    {u'\u00E1', 'a'},
    {u'\u00ED', 'i'},
    {u'\u00F3', 'o'},
    {u'\u00FA', 'u'},
    {u'\u00F1', 'n'},
    {u'\u00D1', 'N'},
    {u'\u00AA', 'a'},
    {u'\u00BA', 'o'},
    {u'\u00BF', '?'},
    {u'\u2310', '-'},
    {u'\u00AC', '-'},
    {u'\u00BD', '%'},
    {u'\u00BC', '%'},
    {u'\u00A1', '!'},
    {u'\u00AB', '<'},
    {u'\u00BB', '>'},
    {u'\u2591', '#'},
    {u'\u2592', '#'},
    {u'\u2593', '#'},
    {u'\u2502', '|'},
    {u'\u2524', '+'},
    {u'\u2561', '+'},
    {u'\u2562', '+'},
    {u'\u2556', '+'},
    {u'\u2555', '+'},
    {u'\u2563', '+'},
    {u'\u2551', '|'},
    {u'\u2557', '+'},
    {u'\u255D', '+'},
    {u'\u255C', '+'},
    {u'\u255B', '+'},
    {u'\u2510', '+'},
    // C0h-DFh
    {u'\u2514', '+'},
    {u'\u2534', '+'},
    {u'\u252C', '+'},
    {u'\u251C', '+'},
    {u'\u2500', '-'},
    {u'\u253C', '+'},
    {u'\u255E', '+'},
    {u'\u255F', '+'},
    {u'\u255A', '+'},
    {u'\u2554', '+'},
    {u'\u2569', '+'},
    {u'\u2566', '+'},
    {u'\u2560', '+'},
    {u'\u2550', '-'},
    {u'\u256C', '+'},
    {u'\u2567', '+'},
    {u'\u2568', '+'},
    {u'\u2564', '+'},
    {u'\u2565', '+'},
    {u'\u2559', '+'},
    {u'\u2558', '+'},
    {u'\u2552', '+'},
    {u'\u2553', '+'},
    {u'\u256B', '+'},
    {u'\u256A', '+'},
    {u'\u2518', '+'},
    {u'\u250C', '+'},
    {u'\u2588', '#'},
    {u'\u2584', '#'},
    {u'\u258C', '#'},
    {u'\u2590', '#'},
    {u'\u2580', '#'},
    // E0h-FFh
    {u'\u03B1', 'a'},
    {u'\u00DF', 'B'},
    {u'\u0393', 'G'},
    {u'\u03C0', 'p'},
    {u'\u03A3', 'S'},
    {u'\u03C3', 's'},
    {u'\u00B5', 'u'},
    {u'\u03C4', 't'},
    {u'\u03A6', 'F'},
    {u'\u0398', 'O'},
    {u'\u03A9', 'O'},
    {u'\u03B4', 'd'},
    {u'\u221E', '8'},
    {u'\u03C6', 'f'},
    {u'\u03B5', 'e'},
    {u'\u2229', 'n'},
    {u'\u2261', '='},
    {u'\u00B1', '+'},
    {u'\u2265', '>'},
    {u'\u2264', '<'},
    {u'\u2320', '|'},
    {u'\u2321', '|'},
    {u'\u00F7', '/'},
    {u'\u2248', '~'},
    {u'\u00B0', 'o'},
    {u'\u2219', '.'},
    {u'\u00B7', '.'},
    {u'\u221A', 'v'},
    {u'\u207F', 'n'},
    {u'\u00B2', '2'},
    {u'\u25A0', '#'},
    {u'\u00A0', ' '},
}};

// True for 95 characters, which with the 161 table entries make up all 256. 7Fh is not among them,
// because the PC shows a glyph there.
constexpr bool printable_ascii(std::uint8_t character) {
    return character >= 0x20 && character < 0x7F;
}

// Only for characters that are not printable ASCII, which both callers test first. 'A' (65) would
// give 65 - 128 + 33 = -30, which as a size_t lies far outside the table.
constexpr const Glyph& glyph_of(std::uint8_t character) {
    if (character < 0x20) return Glyphs[character];
    // 7Fh has its entry right after the 32 of 00h-1Fh, at index 32.
    if (character == 0x7F) return Glyphs[0x20];
    // 80h gives index 33 and FFh gives 160, the last entry. The position is the only link between
    // a character and its glyph, so an entry added or moved in the table shifts others.
    return Glyphs[static_cast<std::size_t>(character - 0x80 + 0x21)];
}

}  // namespace

// Control characters come back as their glyphs too: 0Dh gives U+266A, not a carriage return. A
// caller that wants controls to stay controls has to sort them out first, as pc_to_utf8 does.
char32_t cp437_to_unicode(std::uint8_t character) {
    return printable_ascii(character) ? character : glyph_of(character).unicode;
}

// Gives one character for one, so boxes and columns keep their width.
char cp437_to_ascii(std::uint8_t character) {
    return printable_ascii(character) ? static_cast<char>(character) : glyph_of(character).ascii;
}

std::string cp437_to_utf8(std::uint8_t character) {
    char32_t c = cp437_to_unicode(character);
    std::string out;
    // Reached by printable ASCII and by 00h, whose glyph is a blank.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes, 5 bits and then 6: 82h is U+00E9 and becomes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes, 4 bits and then 6 and 6: C4h is U+2500 and becomes E2 94 80.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace pc
