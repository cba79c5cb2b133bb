#pragma once
// The question editor: the 50 user questions, the 25 sysop questions, then the sysop
// phrase; each accepted, retyped, or blanked together with the rest of its group.
#include "common/reg_settings.h"

void edit_questions(RegSettings& settings);
