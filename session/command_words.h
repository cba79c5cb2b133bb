#pragma once
// The door's command line: CONFIG_FILE SYSTEM_DIR [third word] [LOCAL].
#include <string>
#include <vector>

// The words as DOS passes them, without case change.
std::vector<std::string> command_words();

// Sets ConfigName, SystemDir, RunMode and NoPause from the words (a missing word is empty),
// and the names of $DOOR.BAT and PCBOARD.SYS in the system directory.
void take_command_words(const std::vector<std::string>& words);

// A console test run: the last word is exactly "LOCAL".
bool local_login_asked(const std::vector<std::string>& words);
