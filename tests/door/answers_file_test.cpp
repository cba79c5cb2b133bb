/*
 * Checks the text block that a caller's answers add to a shared file: a line of stars, a From
 * line, then a Q and an A line per question. The calls go in a fixed order, open_answers_file,
 * write_answer_lines, close_answers_text, and take the caller's name, the path and the time from
 * global state that the fixture sets first. The last test runs that sequence in several processes
 * at once and takes the file apart block by block.
 */
#include "door/answers_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "../support/support_fixture.h"
#include "support/session_state.h"
#include "tests/platform/machine/clock_fixture.h"

namespace {

// Parentheses matter: braces would make a string of the two characters 62 and '*'.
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
    // Moving, so that a wait for another node's lock comes to an end.
    SteppingClock clock_{1989, 12, 21, 14, 5, 0, 0, std::chrono::milliseconds(1)};
};

// Stars and FromLine must stay above, since globals in one file are initialised in order.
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

// Over a mark, and over DOS padding up to the end of the last 128-byte block however long
// it is: the whole block follows what the file held.
TEST_F(AnswersFile, BlockStartsAtAnEndOfFileMarkInTheLastBlock) {
    // 130 bytes, so 2 marks end the file inside its second 128-byte block and 126 fill it to 256.
    // Either way the new block starts at offset 130.
    const std::string old = std::string(128, 'x') + "\r\n";
    for (std::size_t padding : {2, 126}) {
        SCOPED_TRACE(padding);
        dir_.put("ANSWERS.TXT", old + std::string(padding, '\x1a'));
        write_block();
        EXPECT_EQ(dir_.get("ANSWERS.TXT"), old + Block);
    }
}

TEST_F(AnswersFile, EmptyPathSendsTheBlockToStandardOutput) {
    AnswersFilePath = "";
    CapturedConsole console;
    write_block();
    EXPECT_NE(console.text.find("A: Sam $NAME$ One"), std::string::npos);
    EXPECT_EQ(console.text.find(Stars), 0u);
}

// Nodes share the file: the blocks of several processes answering at once each land
// whole, one after the other, none lost.
TEST_F(AnswersFile, BlocksOfNodesAnsweringAtOnceStayWhole) {
    constexpr int Nodes = 6;
    constexpr int Answers = 60;
    dir_.put("ANSWERS.TXT", "");
    auto block_of = [](int node) {
        std::string block = Stars + "\r\n" + FromLine;
        for (int i = 0; i < Answers; ++i)
            block +=
                "Q: node " + std::to_string(node) + "\r\nA: answer " + std::to_string(i) + "\r\n";
        return block;
    };
    for (int node = 0; node < Nodes; ++node) {
        if (fork() == 0) {
            open_answers_file();
            for (int i = 0; i < Answers; ++i)
                write_answer_lines("node " + std::to_string(node), "answer " + std::to_string(i));
            close_answers_text();
            // Leaves at once, so the child runs neither the rest of the test nor exit handlers;
            // its block must be written out by the close above.
            _exit(0);
        }
    }
    for (int node = 0; node < Nodes; ++node) wait(nullptr);

    std::string rest = dir_.get("ANSWERS.TXT");
    std::set<int> seen;
    while (!rest.empty()) {
        const std::size_t q = rest.find("Q: node ");
        ASSERT_NE(q, std::string::npos) << rest.substr(0, 200);
        const int node = std::stoi(rest.substr(q + 8));
        const std::string block = block_of(node);
        // Comparing from offset 0 means no stray bytes may lie between blocks; going on after a
        // mismatch would erase the wrong text.
        ASSERT_EQ(rest.compare(0, block.size(), block), 0) << "block of node " << node;
        EXPECT_TRUE(seen.insert(node).second) << "node " << node << " twice";
        rest.erase(0, block.size());
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(Nodes));
}
