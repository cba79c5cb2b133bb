#pragma once
// PCBOARD.SYS, through which PCBoard hands the call to the door and takes it back.

void read_pcboard_sys();
void write_pcboard_sys();
// The form that tells PCBoard nobody is logged in: bytes 9 on blanked.
void write_pcboard_sys_logged_off();

// The image names a caller: a full name and a user record number are present.
bool caller_logged_in();
// LocalSession, AnsiCaller, ConnectSpeedText, FirstName and LanguageExt from the image.
void take_call_values();
