#pragma once
// One run of the door: the session taken over, the registration, the way back.
#include <string_view>

#include "common/lstring.h"

// Named in the door configuration file, lines 3 to 5; empty: nothing shown there.
extern LString<255> PreQuestionsFile;
extern LString<255> PostQuestionsFile;
extern LString<255> NotEligibleFile;
extern bool IsEligible;

// Every floor at the state it has when the program is loaded, before the session starts.
void init_load_time_state();
[[noreturn]] void run_door();
void show_opening_screen();
void show_closing_screen();
// Lines 2 to 5 of the door configuration file (line 1 is the start-up's); a failure to
// open or read it is a run-time error.
void read_door_config();
// A display file named by the sysop; a name that matches nothing shows nothing.
void show_optional_file(std::string_view name);
