#pragma once
// The registration interview: the sysop's user questions, the sysop phrase and, for a
// caller who answers yes, the sysop questions; every answer reaches the answers file.
#include <string_view>

#include "common/lstring.h"

extern bool IsSysop;
extern LString<78> AnswerLine;

// True when the interview ran to its end with the call still on: only then is the
// registration earned. Answers given before the call ended are recorded all the same.
bool run_questionnaire();
void ask_question(std::string_view question);
void record_answer(std::string_view answer, std::string_view question);
void close_answers_file();
