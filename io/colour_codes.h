#pragma once
// ANSI cursor and colour sequences for the caller. A colour goes only to an ANSI caller
// and only when it differs from the one handed out last.
#include <array>
#include <cstdint>
#include <string_view>

#include "common/lstring.h"

// Select Graphic Rendition parameters: 0 normal (from PCBOARD.DAT), 1 red, 2 green,
// 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, 8 normal.
extern std::array<LString<8>, 9> ColourTable;
extern LString<8> LastColour;

// Load-time values: the default table, LastColour "none".
void init_colour_codes();

void ansi_goto(std::uint8_t column, std::uint8_t row);
void ansi_clear_screen();
void ansi_clear_eol();

// The sequence for a table entry, or the empty text; shows nothing.
LString<20> colour_code(std::size_t index);
LString<20> code_red();
LString<20> code_green();
LString<20> code_yellow();
LString<20> code_magenta();
LString<20> code_cyan();
LString<20> code_white();
LString<20> code_normal();

// The colour, then the text with its macro codes expanded; no line end.
void show_red(std::string_view text);
void show_green(std::string_view text);
void show_yellow(std::string_view text);
void show_magenta(std::string_view text);
void show_cyan(std::string_view text);
void show_white(std::string_view text);

void reset_colour();

// Entries 1 to 8 from a colour file: a title line, then one parameter text per line.
void load_colour_file(std::string_view name);
