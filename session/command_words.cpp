/*
 * Splits the command line into words and derives the run mode and the system directory's file
 * names from them, before either file is opened.
 */
#include "session/command_words.h"

#include "platform/dos/program.h"
#include "session/start_up.h"
#include "support/session_state.h"
#include "support/text_utils.h"

LString<50> ConfigName;
LString<50> DoorBatPath;
LString<50> PcboardSysPath;

std::vector<std::string> command_words() {
    std::vector<std::string> words;
    for (int i = 1; i <= pc::param_count(); ++i) words.push_back(pc::param_str(i));
    return words;
}

void take_command_words(const std::vector<std::string>& words) {
    // Counts from 1 as DOS does; a missing word gives an empty string.
    auto word = [&](std::size_t n) { return n <= words.size() ? words[n - 1] : std::string(); };
    ConfigName = word(1);
    SystemDir = word(2);
    // "C:\" becomes "C:" so that joining a name gives "C:\NAME".
    if (SystemDir.size() == 3) SystemDir.set_length(2);
    std::string mode = word(3);
    // For "CONFIG DIR LOCAL" this takes 'L', which local_defaults later replaces with 'K'.
    if (!mode.empty()) RunMode = mode[0];
    // "-G" gives run mode '-' with NoPause on; "-" alone leaves it off.
    NoPause = mode.size() == 2 && mode[1] == 'G';
    DoorBatPath = join_path(SystemDir, "$DOOR.BAT");
    PcboardSysPath = join_path(SystemDir, "PCBOARD.SYS");
}

bool local_login_asked(const std::vector<std::string>& words) {
    return !words.empty() && words.back() == "LOCAL";
}
