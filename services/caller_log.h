#pragma once
// The board's caller log: fixed 62-column lines shared by every node, each also printed.
#include <string_view>

// One caller-log line: macros expanded, 62 columns and CR LF, in one append; printed
// while the board's printer switch is on.
void write_log_line(std::string_view text);
// Shown in white first when show is set; logged indented by six blanks.
void log_event(std::string_view text, bool show);
