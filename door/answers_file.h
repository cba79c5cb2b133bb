#pragma once
// The answers file for the sysop: each run that reaches the questionnaire appends one
// block (asterisk line, "From: " line, then a "Q: " and an "A: " line per question).
// Other nodes append to the same file, so each line goes out in one write.
#include <string_view>

#include "common/lstring.h"

extern LString<255> AnswersFilePath;  // empty: the block goes to standard output

// Opens the file for appending (created when missing) and writes the block's first two
// lines. Every failure on the file is a run-time error.
void open_answers_file();
void write_answer_lines(std::string_view question, std::string_view answer);
void close_answers_text();
