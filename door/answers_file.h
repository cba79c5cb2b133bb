#pragma once
// The answers file for the sysop: each run that reaches the questionnaire appends one
// block (asterisk line, "From: " line, then a "Q: " and an "A: " line per question).
// Other nodes append to the same file, so the block goes out in one piece at the end.
#include <string_view>

#include "common/lstring.h"

extern LString<255> AnswersFilePath;  // empty: the block goes to standard output

// Opens the file for appending (created when missing) and starts the block with its first
// two lines. Every failure on the file is a run-time error.
void open_answers_file();
void write_answer_lines(std::string_view question, std::string_view answer);
// Writes the block after everything in the file (over a Ctrl-Z mark) and closes it.
void close_answers_text();
