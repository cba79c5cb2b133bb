#pragma once
// The PC character set as Unicode, for showing the screen on a host terminal.
#include <cstdint>
#include <string>

namespace pc {

// Every byte is a glyph: 01h is a smiley, 7Fh a house; 00h shows as a blank.
char32_t cp437_to_unicode(std::uint8_t character);
// The glyph's printable ASCII look-alike, for a terminal whose character set lacks it:
// printable ASCII is itself.
char cp437_to_ascii(std::uint8_t character);
// The glyph of a byte as UTF-8.
std::string cp437_to_utf8(std::uint8_t character);

}  // namespace pc
