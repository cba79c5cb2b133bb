#pragma once
// Reading and writing TVNREGIS.DAT in the current directory. Every file call is checked:
// a failure is a run-time error (pc::runtime_error) numbered with the DOS error code, 100
// for a file shorter than one record, 101 for a failed write.
#include "common/reg_settings.h"

inline constexpr const char* SettingsFileName = "TVNREGIS.DAT";

// The door: opens the existing file read/write without sharing flags and reads one record.
RegSettings read_settings();
// The setup program: loads the first record, or creates the file with the defaults.
RegSettings load_or_create_settings();
// The setup program: writes the record over the first 19570 bytes of the existing file.
void save_settings(const RegSettings& settings);
