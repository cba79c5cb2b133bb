#pragma once
// The sysop's choices from TVNREGIS.DAT, read once at start and fixed for the run, with
// the working values the door derives from them.
#include "common/conf_flags.h"
#include "common/reg_settings.h"

extern RegSettings Settings;
extern bool LogAnswersOn;  // LogAnswers is 'Y' or 'y'
extern ConfFlags UserConfFlags;
extern ConfFlags SysopConfFlags;

// Reads TVNREGIS.DAT whole (a failure is a run-time error) and derives the values above.
void load_registration_settings();
