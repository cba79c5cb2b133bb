#pragma once
// Heap copies of texts: a length byte, the characters and a guard byte equal to the length.
#include <cstdint>
#include <string_view>

using SavedText = std::uint8_t*;  // nil: no text

void savestr(SavedText& text, std::string_view value);  // up to 255
void append_saved_text(SavedText& text, std::string_view value);  // up to 128 added
void free_saved_text(SavedText& text);
std::string_view saved_text_view(const SavedText& text);  // empty when nil
