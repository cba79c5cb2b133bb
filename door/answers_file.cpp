#include "door/answers_file.h"

#include <string>

#include "io/text_file.h"
#include "support/date_time.h"
#include "support/session_state.h"
#include "support/standard_output.h"

LString<255> AnswersFilePath;

namespace {

TextFile AnswersFile;

bool to_standard_output() { return AnswersFilePath.empty(); }

void answer_line(std::string_view text) {
    if (to_standard_output()) {
        write_standard_line(text);
    } else {
        io_check(write_text_line(AnswersFile, text));
    }
}

}  // namespace

void open_answers_file() {
    if (!to_standard_output()) {
        // Opens at the end, over a Ctrl-Z in the last block, or creates the file.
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
    if (!to_standard_output()) io_check(close_text(AnswersFile));
}
