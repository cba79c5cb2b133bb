#pragma once
// The board's caller log (fixed 62-column lines shared by every node), the printer copy
// of each line, and the session capture file.
#include <string_view>

// One caller-log line: macros expanded, 62 columns and CR LF, in one append; printed
// while the board's printer switch is on.
void write_log_line(std::string_view text);
// Shown in white first when show is set; logged indented by six blanks.
void log_event(std::string_view text, bool show);
// To the board's printer; a time-out switches printing off for the rest of the call.
void print_text(std::string_view text);

void open_capture();
void close_capture();
