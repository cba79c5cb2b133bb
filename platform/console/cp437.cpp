#include "platform/console/cp437.h"

#include <array>
#include <cstddef>

namespace pc {
namespace {

struct Glyph {
    char16_t unicode;
    char ascii;  // what a terminal without the glyph shows instead
};

// Every PC character that is not printable ASCII, in byte order: 00h-1Fh, 7Fh, 80h-FFh.
// Boxes become + - |, arrows and triangles ^ v < >, shades and blocks #, accented letters
// their base letter.
constexpr std::array<Glyph, 161> Glyphs = {{
    {u' ', ' '},       // 00h
    {u'\u263A', 'o'},  // 01h ☺
    {u'\u263B', 'o'},  // 02h ☻
    {u'\u2665', '*'},  // 03h ♥
    {u'\u2666', '*'},  // 04h ♦
    {u'\u2663', '*'},  // 05h ♣
    {u'\u2660', '*'},  // 06h ♠
    {u'\u2022', '*'},  // 07h •
    {u'\u25D8', '#'},  // 08h ◘
    {u'\u25CB', 'o'},  // 09h ○
    {u'\u25D9', '#'},  // 0Ah ◙
    {u'\u2642', 'm'},  // 0Bh ♂
    {u'\u2640', 'f'},  // 0Ch ♀
    {u'\u266A', 'd'},  // 0Dh ♪
    {u'\u266B', 'd'},  // 0Eh ♫
    {u'\u263C', '*'},  // 0Fh ☼
    {u'\u25BA', '>'},  // 10h ►
    {u'\u25C4', '<'},  // 11h ◄
    {u'\u2195', '|'},  // 12h ↕
    {u'\u203C', '!'},  // 13h ‼
    {u'\u00B6', 'P'},  // 14h ¶
    {u'\u00A7', 'S'},  // 15h §
    {u'\u25AC', '-'},  // 16h ▬
    {u'\u21A8', '|'},  // 17h ↨
    {u'\u2191', '^'},  // 18h ↑
    {u'\u2193', 'v'},  // 19h ↓
    {u'\u2192', '>'},  // 1Ah →
    {u'\u2190', '<'},  // 1Bh ←
    {u'\u221F', 'L'},  // 1Ch ∟
    {u'\u2194', '-'},  // 1Dh ↔
    {u'\u25B2', '^'},  // 1Eh ▲
    {u'\u25BC', 'v'},  // 1Fh ▼
    {u'\u2302', '^'},  // 7Fh ⌂
    {u'\u00C7', 'C'},  // 80h Ç
    {u'\u00FC', 'u'},  // 81h ü
    {u'\u00E9', 'e'},  // 82h é
    {u'\u00E2', 'a'},  // 83h â
    {u'\u00E4', 'a'},  // 84h ä
    {u'\u00E0', 'a'},  // 85h à
    {u'\u00E5', 'a'},  // 86h å
    {u'\u00E7', 'c'},  // 87h ç
    {u'\u00EA', 'e'},  // 88h ê
    {u'\u00EB', 'e'},  // 89h ë
    {u'\u00E8', 'e'},  // 8Ah è
    {u'\u00EF', 'i'},  // 8Bh ï
    {u'\u00EE', 'i'},  // 8Ch î
    {u'\u00EC', 'i'},  // 8Dh ì
    {u'\u00C4', 'A'},  // 8Eh Ä
    {u'\u00C5', 'A'},  // 8Fh Å
    {u'\u00C9', 'E'},  // 90h É
    {u'\u00E6', 'a'},  // 91h æ
    {u'\u00C6', 'A'},  // 92h Æ
    {u'\u00F4', 'o'},  // 93h ô
    {u'\u00F6', 'o'},  // 94h ö
    {u'\u00F2', 'o'},  // 95h ò
    {u'\u00FB', 'u'},  // 96h û
    {u'\u00F9', 'u'},  // 97h ù
    {u'\u00FF', 'y'},  // 98h ÿ
    {u'\u00D6', 'O'},  // 99h Ö
    {u'\u00DC', 'U'},  // 9Ah Ü
    {u'\u00A2', 'c'},  // 9Bh ¢
    {u'\u00A3', 'L'},  // 9Ch £
    {u'\u00A5', 'Y'},  // 9Dh ¥
    {u'\u20A7', 'P'},  // 9Eh ₧
    {u'\u0192', 'f'},  // 9Fh ƒ
    {u'\u00E1', 'a'},  // A0h á
    {u'\u00ED', 'i'},  // A1h í
    {u'\u00F3', 'o'},  // A2h ó
    {u'\u00FA', 'u'},  // A3h ú
    {u'\u00F1', 'n'},  // A4h ñ
    {u'\u00D1', 'N'},  // A5h Ñ
    {u'\u00AA', 'a'},  // A6h ª
    {u'\u00BA', 'o'},  // A7h º
    {u'\u00BF', '?'},  // A8h ¿
    {u'\u2310', '-'},  // A9h ⌐
    {u'\u00AC', '-'},  // AAh ¬
    {u'\u00BD', '%'},  // ABh ½
    {u'\u00BC', '%'},  // ACh ¼
    {u'\u00A1', '!'},  // ADh ¡
    {u'\u00AB', '<'},  // AEh «
    {u'\u00BB', '>'},  // AFh »
    {u'\u2591', '#'},  // B0h ░
    {u'\u2592', '#'},  // B1h ▒
    {u'\u2593', '#'},  // B2h ▓
    {u'\u2502', '|'},  // B3h │
    {u'\u2524', '+'},  // B4h ┤
    {u'\u2561', '+'},  // B5h ╡
    {u'\u2562', '+'},  // B6h ╢
    {u'\u2556', '+'},  // B7h ╖
    {u'\u2555', '+'},  // B8h ╕
    {u'\u2563', '+'},  // B9h ╣
    {u'\u2551', '|'},  // BAh ║
    {u'\u2557', '+'},  // BBh ╗
    {u'\u255D', '+'},  // BCh ╝
    {u'\u255C', '+'},  // BDh ╜
    {u'\u255B', '+'},  // BEh ╛
    {u'\u2510', '+'},  // BFh ┐
    {u'\u2514', '+'},  // C0h └
    {u'\u2534', '+'},  // C1h ┴
    {u'\u252C', '+'},  // C2h ┬
    {u'\u251C', '+'},  // C3h ├
    {u'\u2500', '-'},  // C4h ─
    {u'\u253C', '+'},  // C5h ┼
    {u'\u255E', '+'},  // C6h ╞
    {u'\u255F', '+'},  // C7h ╟
    {u'\u255A', '+'},  // C8h ╚
    {u'\u2554', '+'},  // C9h ╔
    {u'\u2569', '+'},  // CAh ╩
    {u'\u2566', '+'},  // CBh ╦
    {u'\u2560', '+'},  // CCh ╠
    {u'\u2550', '-'},  // CDh ═
    {u'\u256C', '+'},  // CEh ╬
    {u'\u2567', '+'},  // CFh ╧
    {u'\u2568', '+'},  // D0h ╨
    {u'\u2564', '+'},  // D1h ╤
    {u'\u2565', '+'},  // D2h ╥
    {u'\u2559', '+'},  // D3h ╙
    {u'\u2558', '+'},  // D4h ╘
    {u'\u2552', '+'},  // D5h ╒
    {u'\u2553', '+'},  // D6h ╓
    {u'\u256B', '+'},  // D7h ╫
    {u'\u256A', '+'},  // D8h ╪
    {u'\u2518', '+'},  // D9h ┘
    {u'\u250C', '+'},  // DAh ┌
    {u'\u2588', '#'},  // DBh █
    {u'\u2584', '#'},  // DCh ▄
    {u'\u258C', '#'},  // DDh ▌
    {u'\u2590', '#'},  // DEh ▐
    {u'\u2580', '#'},  // DFh ▀
    {u'\u03B1', 'a'},  // E0h α
    {u'\u00DF', 'B'},  // E1h ß
    {u'\u0393', 'G'},  // E2h Γ
    {u'\u03C0', 'p'},  // E3h π
    {u'\u03A3', 'S'},  // E4h Σ
    {u'\u03C3', 's'},  // E5h σ
    {u'\u00B5', 'u'},  // E6h µ
    {u'\u03C4', 't'},  // E7h τ
    {u'\u03A6', 'F'},  // E8h Φ
    {u'\u0398', 'O'},  // E9h Θ
    {u'\u03A9', 'O'},  // EAh Ω
    {u'\u03B4', 'd'},  // EBh δ
    {u'\u221E', '8'},  // ECh ∞
    {u'\u03C6', 'f'},  // EDh φ
    {u'\u03B5', 'e'},  // EEh ε
    {u'\u2229', 'n'},  // EFh ∩
    {u'\u2261', '='},  // F0h ≡
    {u'\u00B1', '+'},  // F1h ±
    {u'\u2265', '>'},  // F2h ≥
    {u'\u2264', '<'},  // F3h ≤
    {u'\u2320', '|'},  // F4h ⌠
    {u'\u2321', '|'},  // F5h ⌡
    {u'\u00F7', '/'},  // F6h ÷
    {u'\u2248', '~'},  // F7h ≈
    {u'\u00B0', 'o'},  // F8h °
    {u'\u2219', '.'},  // F9h ∙
    {u'\u00B7', '.'},  // FAh ·
    {u'\u221A', 'v'},  // FBh √
    {u'\u207F', 'n'},  // FCh ⁿ
    {u'\u00B2', '2'},  // FDh ²
    {u'\u25A0', '#'},  // FEh ■
    {u'\u00A0', ' '},  // FFh
}};

constexpr bool printable_ascii(std::uint8_t character) {
    return character >= 0x20 && character < 0x7F;
}

constexpr const Glyph& glyph_of(std::uint8_t character) {
    if (character < 0x20) return Glyphs[character];
    if (character == 0x7F) return Glyphs[0x20];
    constexpr std::size_t HighHalf = 0x21;  // where 80h stands in the table
    return Glyphs[HighHalf + (character - 0x80U)];
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t character) {
    return printable_ascii(character) ? character : glyph_of(character).unicode;
}

char cp437_to_ascii(std::uint8_t character) {
    return printable_ascii(character) ? static_cast<char>(character) : glyph_of(character).ascii;
}

std::string cp437_to_utf8(std::uint8_t character) {
    char32_t c = cp437_to_unicode(character);
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace pc
