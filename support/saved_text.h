#pragma once
// Heap copies of texts: a length byte, the characters and a guard byte equal to the length.
// A block whose guard or length byte was overwritten stops the program with run-time error
// 200; a heap that cannot give a block, with 203. The free heap savestr warns about is the
// room left below the process's data limit (RLIMIT_DATA): without a limit, always enough.
#include <cstdint>
#include <string_view>

using SavedText = std::uint8_t*;  // nil: no text

void savestr(SavedText& text, std::string_view value);            // up to 255
void append_saved_text(SavedText& text, std::string_view value);  // up to 128 added
void free_saved_text(SavedText& text);
std::string_view saved_text_view(const SavedText& text);  // empty when nil
