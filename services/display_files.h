#pragma once
// Display files for the caller (plain or ANSI, per language) and the More prompt that
// pauses long output after each page.
#include <cstdint>
#include <string_view>

// Forms of show_display_file.
namespace display_form {
constexpr std::uint8_t Plain = 1;
constexpr std::uint8_t Closing = 2;  // lines with macros expanded, ";" in column 1 blanked
}  // namespace display_form

// The name without suffix; a missing file shows nothing.
void show_display_file(std::string_view name, std::uint8_t form);
void show_file(std::string_view name);
// True when a display loop must stop sending; asks "More:" once a page is full.
bool more_check();
// The label in yellow and the choices in green, then one line of input into InputLine.
void ask_answer(std::string_view label, std::string_view choices);
