/*
 * Checks reading keys from a file in place of the keyboard: the prompt for its name, the switch
 * back at its end, and stopping it early. Answers are pushed onto the local keyboard before
 * key_input_file() asks, and the capture file shows what the prompt put on the screen.
 */
#include "services/key_input_file.h"

#include "services/sysop_keys.h"
#include "services_fixture.h"

namespace {

class KeyInputFileTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        set_time(12, 0);
        PcboardSys.set_i16(pcbsys::LogonMinute, 12 * 60);
        PcboardSys.set_i16(pcbsys::TimeLimit, 60);
    }
    static void type(const std::string& keys) {
        for (char c : keys) pc::push_key({static_cast<std::uint8_t>(c), 0});
    }
    std::string ask(const std::string& answer) {
        // The answer with its Enter has to be queued first, as nobody can type once the prompt
        // waits. The old capture is removed so that the result holds this prompt alone.
        type(answer + "\r");
        std::filesystem::remove(path("CAP.OUT"));
        start_capture();
        key_input_file();
        return captured();
    }
    static std::string prompt() { return "\r\nInput from what file: (Enter)=none? "; }
};

TEST_F(KeyInputFileTest, KeysComeFromTheFileUntilItsEnd) {
    write_file("KEYS.TXT", "ab\r\nc");
    // The name is typed in lower case and still finds KEYS.TXT.
    ask("keys.txt");
    ASSERT_TRUE(QueuedInputOpen);
    EXPECT_TRUE(InputLine.empty());
    LString<255> line;
    read_line(line, 80);
    EXPECT_EQ(line, "ab");
    // The CR ended the line above; the LF after it stays in the file and comes as the next key.
    EXPECT_EQ(get_key(), '\n');
    EXPECT_EQ(get_key(), 'c');
    type("z");
    EXPECT_EQ(get_key(), 'z');  // the file has ended: the keyboard again
    EXPECT_FALSE(QueuedInputOpen);
}

TEST_F(KeyInputFileTest, OnlyTheSysopsKeyboardAnswersThePrompt) {
    // The caller's line is shut while the prompt waits, and open again after.
    static bool shut_while_asking = false;
    // The hook runs when line input begins, so it sees the flag while key_input_file() is still at
    // work.
    Hooks.on_line_input_begin = [] { shut_while_asking = LocalKeysOnly; };
    write_file("KEYS.TXT", "x");
    ask("KEYS.TXT");
    EXPECT_TRUE(shut_while_asking);
    EXPECT_FALSE(LocalKeysOnly);
}

TEST_F(KeyInputFileTest, PressedAgainItStopsTheFileWithoutAsking) {
    write_file("KEYS.TXT", "abc");
    ask("KEYS.TXT");
    std::filesystem::remove(path("CAP.OUT"));
    start_capture();
    // A file is open, so the key closes it: no prompt appears and the unread keys are dropped.
    sysop_key(23);
    EXPECT_EQ(captured(), "");
    EXPECT_FALSE(QueuedInputOpen);
    type("z");
    EXPECT_EQ(get_key(), 'z');
}

TEST_F(KeyInputFileTest, NoFileToReadDoesNothingSilently) {
    std::filesystem::create_directory(path("ADIR"));
    write_file("LOCKED", "secret");
    std::filesystem::permissions(path("LOCKED"), std::filesystem::perms::none);
    const bool root = geteuid() == 0;  // root reads anything
    for (std::string answer : {"", "MISSING.TXT", "ADIR", "NODIR\\X", "LOCKED"}) {
        if (answer == "LOCKED" && root) continue;
        // The prompt and the answer, then the line wiped: no word about the file.
        const std::string out = ask(answer);
        EXPECT_EQ(out.substr(0, prompt().size() + answer.size()), prompt() + answer);
        EXPECT_EQ(out.find_first_not_of(" \r", prompt().size() + answer.size()), std::string::npos)
            << answer << ": " << out;
        EXPECT_FALSE(QueuedInputOpen) << answer;
        EXPECT_TRUE(InputLine.empty()) << answer;
    }
}

// Of the eight bytes, a, b and z reach the line and CR ends it; 0xE3, 0, 0xFF and 7 are filtered
// out.
TEST_F(KeyInputFileTest, BinaryBytesGoThroughTheInputFilterAsKeys) {
    // 227 is the end-of-call code and 255 the no-key code: in a file they are neither.
    write_file("BIN", std::string("a\xE3\0b\xFF\x07z\r", 8));
    ask("BIN");
    LString<255> line;
    read_line(line, 80);
    EXPECT_EQ(line, "abz");
    EXPECT_FALSE(CallOver);
}

}  // namespace
