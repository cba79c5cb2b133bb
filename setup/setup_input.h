#pragma once
// Input primitives of the setup screens; none shows a prompt of its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/mbf_double.h"

// One key without echo: its character. Extended keys (function keys, cursor keys,
// Alt-keys) are no characters and are passed over whole.
char read_key();
// A typed line with echo (126 characters, Backspace, Esc); the first max characters.
std::string read_line(std::size_t max);
// A whole number typed on a line: leading blanks skipped, an empty line typed on past,
// the first word (32 characters at most) taken and the rest discarded. A word that is
// no number is wiped and asked for again on the same row.
std::int32_t read_whole_number();
// As read_whole_number, for a decimal real, kept as the working real.
WorkingReal read_amount();
