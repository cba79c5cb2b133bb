#include "door/answers_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>

#include "../support/support_fixture.h"
#include "support/session_state.h"
#include "tests/platform/clock_fixture.h"

namespace {

const std::string Stars(62, '*');
// SAMPLE ONE as stored: 25 characters, blank-padded.
const std::string FromLine = "From: SAMPLE ONE               , 12-21-89 (14:05)\r\n";

class AnswersFile : public ::testing::Test {
  protected:
    void SetUp() override {
        init_shared_session_state();
        UserRecord.set_text(userrec::UserName, "SAMPLE ONE");
        AnswersFilePath = dir_.dos("ANSWERS.TXT");
    }
    void write_block() {
        open_answers_file();
        write_answer_lines("What is your REAL name?", "Sam $NAME$ One");
        write_answer_lines("What is your true age?", "");
        close_answers_text();
    }
    ScratchDir dir_;
    SteppingClock clock_{1989, 12, 21, 14, 5};
};

const std::string Block = Stars + "\r\n" + FromLine +
                          "Q: What is your REAL name?\r\nA: Sam $NAME$ One\r\n"
                          "Q: What is your true age?\r\nA: \r\n";

}  // namespace

TEST_F(AnswersFile, NewFileGetsOneBlock) {
    write_block();
    EXPECT_EQ(dir_.get("ANSWERS.TXT"), Block);
}

TEST_F(AnswersFile, SecondRunAppendsASecondBlock) {
    write_block();
    write_block();
    EXPECT_EQ(dir_.get("ANSWERS.TXT"), Block + Block);
}

TEST_F(AnswersFile, HeaderIsWrittenWithoutAnyQuestion) {
    open_answers_file();
    close_answers_text();
    EXPECT_EQ(dir_.get("ANSWERS.TXT"), Stars + "\r\n" + FromLine);
}

TEST_F(AnswersFile, BlockStartsAtAnEndOfFileMarkInTheLastBlock) {
    std::string old = std::string(200, 'x') + "\r\n";
    dir_.put("ANSWERS.TXT", old + "\x1a\x1a");
    write_block();
    EXPECT_EQ(dir_.get("ANSWERS.TXT"), old + Block);
}

TEST_F(AnswersFile, EmptyPathSendsTheBlockToStandardOutput) {
    AnswersFilePath = "";
    CapturedConsole console;
    write_block();
    EXPECT_NE(console.text.find("A: Sam $NAME$ One"), std::string::npos);
    EXPECT_EQ(console.text.find(Stars), 0u);
}

// Nodes share the file: lines written by several processes at once stay whole and none
// is lost.
TEST_F(AnswersFile, LinesOfNodesWritingAtOnceStayWhole) {
    constexpr int Nodes = 4;
    constexpr int Answers = 150;
    dir_.put("ANSWERS.TXT", "");
    for (int node = 0; node < Nodes; ++node) {
        if (fork() == 0) {
            open_answers_file();
            for (int i = 0; i < Answers; ++i)
                write_answer_lines("node " + std::to_string(node), "answer " + std::to_string(i));
            close_answers_text();
            _exit(0);
        }
    }
    for (int node = 0; node < Nodes; ++node) wait(nullptr);

    std::istringstream text(dir_.get("ANSWERS.TXT"));
    std::set<std::string> answers;
    int lines = 0;
    for (std::string line; std::getline(text, line); ++lines) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        bool whole = line == Stars || line + "\r\n" == FromLine || line.rfind("Q: node ", 0) == 0 ||
                     line.rfind("A: answer ", 0) == 0;
        ASSERT_TRUE(whole) << line;
        if (line.rfind("A: ", 0) == 0) answers.insert(line);
    }
    EXPECT_EQ(lines, Nodes * (2 + 2 * Answers));
    EXPECT_EQ(answers.size(), static_cast<std::size_t>(Answers));
}
