#pragma once
// One line to standard output (DOS handle 1), which the door shows on the local screen.
#include <string_view>

void write_standard_line(std::string_view text);

// A program with a standard output text device of its own (the door's caller window)
// routes the lines there; nullptr gives them back to DOS handle 1.
using StandardOutput = void (*)(std::string_view text);
void redirect_standard_output(StandardOutput writer);
