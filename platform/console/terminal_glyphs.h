#pragma once
// The PC glyphs as the host terminal can show them: each glyph itself where the locale's
// character set has it (every one under UTF-8), else its ASCII look-alike.
#include <cstdint>
#include <string_view>

namespace pc {

// Chooses the glyphs for the locale's character set in force (LC_CTYPE); until then every
// PC character shows as a blank.
void choose_terminal_glyphs();
// The character to draw for a PC character.
wchar_t terminal_glyph(std::uint8_t character);
// The same in the locale's bytes, for text written straight to the terminal. It is kept
// in plain static storage, so a signal handler may read it.
std::string_view terminal_glyph_bytes(std::uint8_t character);

}  // namespace pc
