#include "door/answers_file.h"

#include <string>

#include "io/text_file.h"
#include "support/date_time.h"
#include "support/session_state.h"
#include "support/standard_output.h"

LString<255> AnswersFilePath;

namespace {

TextFile AnswersFile;
// The call's block, written in one piece when the questionnaire ends: other nodes append
// their own blocks to the same file meanwhile.
std::string Block;

bool to_standard_output() {
    return AnswersFilePath.empty();
}

void answer_line(std::string_view text) {
    if (to_standard_output()) {
        write_standard_line(text);
        return;
    }
    add_text_line(Block, text);
}

}  // namespace

void open_answers_file() {
    Block.clear();
    if (!to_standard_output()) {
        // Opened (or created) now, so that a file the door cannot write ends the run before
        // the first question.
        assign_text(AnswersFile, AnswersFilePath);
        io_check(append_text(AnswersFile));
    }
    answer_line(std::string(62, '*'));
    answer_line("From: " + std::string(UserRecord.text(userrec::UserName)) + ", " +
                today_text().str() + " (" + now_text().str() + ")");
}

void write_answer_lines(std::string_view question, std::string_view answer) {
    answer_line("Q: " + std::string(question));
    answer_line("A: " + std::string(answer));
}

void close_answers_text() {
    if (to_standard_output()) return;
    io_check(write_text_block(AnswersFile, Block));
    Block.clear();
    io_check(close_text(AnswersFile));
}
