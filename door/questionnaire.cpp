/*
 * Interviews the caller and passes each typed answer through AnswerLine to the answers file and,
 * if LogAnswersOn, to the log. The yes/no reply sets IsSysop, which opens the second block of
 * questions and stays set for the upgrade. Settings must be loaded first.
 */
#include "door/questionnaire.h"

#include "common/reg_settings.h"
#include "door/answers_file.h"
#include "door/registration_settings.h"
#include "io/colour_codes.h"
#include "io/line_input.h"
#include "io/output_path.h"
#include "services/caller_log.h"
#include "support/session_state.h"

bool IsSysop = false;
LString<78> AnswerLine;

namespace {

constexpr int LastUserQuestion = RegSettings::sysop_phrase - 1;
constexpr int NoByDefault = 0;

bool graphics_caller() {
    return PcboardSys.u8(pcbsys::Graphics) == 'Y';
}

void ask_questions(int first, int last) {
    // Both bounds are inclusive. CallOver does not stop the loop: the remaining non-blank
    // questions are then recorded with empty answers.
    for (int i = first; i <= last; ++i) {
        RegSettings::Question question = Settings.question(i);
        if (!is_blank_question(question)) ask_question(question);
    }
}

}  // namespace

bool run_questionnaire() {
    open_answers_file();
    newline();
    IsSysop = false;
    ask_questions(0, LastUserQuestion);
    ask_yes_no(Settings.question(RegSettings::sysop_phrase), NoByDefault);
    // CurrentWord holds the reply only until the next input, so it is read at once; an empty reply
    // counts as no.
    IsSysop = !CurrentWord.empty() && CurrentWord[0] == 'Y';
    if (IsSysop) {
        newline();
        ask_questions(RegSettings::first_sysop_question, RegSettings::question_count - 1);
        newline();
    }
    // Taken before the closing message, so a call lost during that message does not change the
    // result.
    bool answered_to_the_end = !CallOver;
    close_answers_file();
    return answered_to_the_end;
}

void ask_question(std::string_view question) {
    if (graphics_caller()) {
        ansi_clear_screen();
        display(code_cyan());
        // Column first, then row: the 36-character title at column 23 leaves 22 blanks on either
        // side of 80.
        ansi_goto(23, 4);
        display("Caller registration, answered online");
        ansi_goto(25, 6);
        display("Online Registration Door");
        display(code_red());
        ansi_goto(15, 10);
    }
    display_line(question);
    if (graphics_caller()) {
        display(code_yellow());
        ansi_goto(5, 12);
    }
    LString<255> typed;
    // The limit is AnswerLine's 78, not the buffer's 255, so the answer fits when copied.
    read_line(typed, AnswerLine.capacity);
    // A question that the end of the call cut off has no answer; the line editor's
    // end-of-call key is not one.
    AnswerLine = CallOver ? LString<255>() : typed;
    record_answer(AnswerLine, question);
    newline();
}

void record_answer(std::string_view answer, std::string_view question) {
    write_answer_lines(question, answer);
    if (LogAnswersOn) log_event(answer, false);
}

void close_answers_file() {
    close_answers_text();
    newline();
    display_line("Your answers have been recorded for the SYSOP,");
    newline();
}
