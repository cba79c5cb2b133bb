#pragma once
// The one road of every text the door shows: caller's line, capture file, printer and
// local screen, with one waiting local key handled on the way.
#include <cstdint>
#include <string_view>

#include "common/lstring.h"

extern LString<255> CurrentLine;  // written to the local screen line since the last CR

// Load-time values (LineCount and TypeAhead belong to the shared session state; the capture
// file and printer echo to the output copies, io/output_copies.h).
void init_output_path();

void display(std::string_view text);  // cut to 240 characters
// During a wait for the caller's line: the sysop's Ctrl-K, when it is the next local key,
// stops the output now, as the caller's does, rather than behind output the line may not
// take for long.
void take_local_stop_key();
void display_char(char ch);
void newline();
void display_line(std::string_view text);
void display_macro(std::string_view text);
void display_macro_line(std::string_view text);
void beep();
void display_spaces(int n);  // 0 to 255
void display_space();
void erase_line(int n);
void redraw_prompt();
