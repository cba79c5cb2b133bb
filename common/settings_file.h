#pragma once
// Reading and writing TVNREGIS.DAT in the current directory. Every file call is checked:
// a failure is a run-time error (pc::runtime_error) numbered with the DOS error code, 100
// for a file shorter than one record, 101 for a failed write.
#include <cstdint>

#include "common/reg_settings.h"

inline constexpr const char* SettingsFileName = "TVNREGIS.DAT";

// The door: reads one record through a handle it has opened on the file, and closes it.
RegSettings read_settings_from(std::uint16_t handle);
// The setup program: loads the first record, or creates the file with the defaults.
RegSettings load_or_create_settings();
// The setup program: renews the file with the record over its first 19570 bytes, the rest
// kept. The file is replaced whole, so that a door reading it meanwhile, and the disk after
// a crash, have the old record or the new one.
void save_settings(const RegSettings& settings);
