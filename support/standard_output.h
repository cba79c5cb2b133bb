#pragma once
// One line to standard output (DOS handle 1), which the door shows on the local screen.
#include <string_view>

void write_standard_line(std::string_view text);
