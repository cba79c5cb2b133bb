#pragma once
// Start-up of the door: session state, command line, taking over the call from PCBoard.
#include "common/lstring.h"

extern LString<50> ConfigName;  // the door configuration file; "NONE" skips its first line
extern LString<50> DoorBatPath;
extern LString<50> PcboardSysPath;

// Presets every piece of session state and reads the command line; runs first.
void init_session_state();
// Returns only when the session is up; every failure on the way is fatal.
void start_session();
// The call values of a console test run (last word LOCAL).
void local_defaults();
// The serial driver chosen by the first line of the door configuration file.
void read_comm_line();
