#pragma once
// Line input with echo as the DOS console and the language runtime edit it.
#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

constexpr std::size_t ConsoleLineLength = 126;

// Reads keys until Enter: printable characters (32 to 126 and the PC's glyphs 128 to 255)
// are appended up to limit and echoed, further ones are ignored; Backspace takes back
// the last character, Esc the whole line; other keys do nothing. Enter itself is not
// echoed (the caller moves on as its device does).
std::string edit_console_line(std::size_t limit, void (*echo)(std::string_view));

}  // namespace pc
