#pragma once
// BIOS video services (interrupt 10h) on the PC screen, page 0 (the only page).
#include <cstdint>

namespace pc {

// AH=02h: DH = row, DL = column, both from 0.
void int10_set_cursor(std::uint8_t row, std::uint8_t column);
// AH=03h: the cursor's row (DH) and column (DL).
struct BiosCursor {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
};
BiosCursor int10_get_cursor();
// AH=06h: scroll rows top..bottom, columns left..right up by lines (0 clears the block);
// freed rows are filled with blanks of attr (BH).
void int10_scroll_up(std::uint8_t lines, std::uint8_t attr, std::uint8_t top, std::uint8_t left,
                     std::uint8_t bottom, std::uint8_t right);
// AH=09h: count copies of character with attr from the cursor on; the cursor stays.
void int10_write_char_attr(std::uint8_t character, std::uint8_t attr, std::uint16_t count);
// AX=1130h: character generator information; DL comes back as the screen's rows - 1.
// The caller preloads dl, which a BIOS without the call would leave as it was.
std::uint8_t int10_char_generator_rows(std::uint8_t dl);

}  // namespace pc
