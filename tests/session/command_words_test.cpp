/*
 * Passes lists of command words to take_command_words and checks the session settings they
 * produce. The words count by position: configuration name, system directory, then a word whose
 * first character is the run mode. The paths of PCBOARD.SYS and $DOOR.BAT are built from the
 * directory, so its trimming shows up in them too.
 */
#include "session/command_words.h"

#include <gtest/gtest.h>

#include <ostream>

#include "session/start_up.h"
#include "support/session_state.h"

namespace {

// The words are the input; each member after them is an expected result.
struct WordsCase {
    std::string name;
    std::vector<std::string> words;
    std::string config;
    std::string system_dir;
    char run_mode;
    bool no_pause;
    bool local;
    std::string pcboard_sys;
};

// A failure shows the command line, not the bytes of the case.
void PrintTo(const WordsCase& c, std::ostream* out) {
    *out << "words:";
    for (const std::string& word : c.words) *out << " \"" << word << '"';
}

class CommandWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(CommandWords, SetTheSessionFromTheWords) {
    const WordsCase& c = GetParam();
    // The settings are shared globals. Without a fresh start, a case with few words would see
    // values from the case before it instead of the defaults, such as '-' for the run mode.
    init_shared_session_state();
    take_command_words(c.words);
    EXPECT_EQ(ConfigName.str(), c.config);
    EXPECT_EQ(SystemDir.str(), c.system_dir);
    EXPECT_EQ(RunMode, c.run_mode);
    EXPECT_EQ(NoPause, c.no_pause);
    // This looks at the words themselves and not at RunMode: LOCAL as the second word gives true
    // while the run mode stays '-'.
    EXPECT_EQ(local_login_asked(c.words), c.local);
    EXPECT_EQ(PcboardSysPath.str(), c.pcboard_sys);
}

TEST(CommandWords, DoorBatSitsInTheSystemDirectory) {
    take_command_words({"REG.CFG", "c:\\pcb"});
    // The directory is turned into capitals, whereas the configuration name "reg.cfg" in the cases
    // below keeps its small letters.
    EXPECT_EQ(DoorBatPath.str(), "C:\\PCB\\$DOOR.BAT");
}

// The trimming goes by length: a directory of three characters loses the last, so "C:\" becomes
// "C:" and "PCB" becomes "PC". In "NGX" the G has no effect, as "-G" is what sets NoPause. The
// lambda's names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandWords,
    ::testing::Values(
        // A root directory loses its backslash; the third word LOCAL first sets 'L'.
        WordsCase{"RootLosesItsBackslashAndLocalSetsL",
                  {"REG.CFG", "C:\\", "LOCAL"},
                  "REG.CFG",
                  "C:",
                  'L',
                  false,
                  true,
                  "C:\\PCBOARD.SYS"},
        WordsCase{"MinusGSetsNoPause",
                  {"REG.CFG", "C:\\PCB", "-G"},
                  "REG.CFG",
                  "C:\\PCB",
                  '-',
                  true,
                  false,
                  "C:\\PCB\\PCBOARD.SYS"},
        // The LOCAL test is case-sensitive.
        WordsCase{"LocalIsCaseSensitive",
                  {"REG.CFG", "C:\\PCB", "local"},
                  "REG.CFG",
                  "C:\\PCB",
                  'l',
                  false,
                  false,
                  "C:\\PCB\\PCBOARD.SYS"},
        WordsCase{"SecondWordLocalIsTheSystemDirectory",
                  {"REG.CFG", "LOCAL"},
                  "REG.CFG",
                  "LOCAL",
                  '-',
                  false,
                  true,
                  "LOCAL\\PCBOARD.SYS"},
        // Any three-character directory loses its last letter.
        WordsCase{"ThreeCharacterDirectoryLosesItsLastLetter",
                  {"reg.cfg", "PCB", "Rg"},
                  "reg.cfg",
                  "PC",
                  'R',
                  false,
                  false,
                  "PC\\PCBOARD.SYS"},
        WordsCase{"FirstLetterOfTheThirdWordIsTheRunMode",
                  {"REG.CFG", "C:\\PCB", "NGX"},
                  "REG.CFG",
                  "C:\\PCB",
                  'N',
                  false,
                  false,
                  "C:\\PCB\\PCBOARD.SYS"},
        WordsCase{"NoWords", {}, "", "", '-', false, false, "\\PCBOARD.SYS"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
