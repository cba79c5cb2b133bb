/*
 * Walks the sysop through the question texts and changes them in the settings record in memory.
 * The user and sysop groups each get a pass of their own, in which blanking one entry blanks the
 * rest of the group; the sysop phrase comes last and can only be accepted or retyped. Each step
 * waits until a key it knows is pressed, and retyping goes through modify.
 */
#include "setup/question_editor.h"

#include <string>
#include <string_view>

#include "setup/setup_input.h"
#include "setup/setup_screen.h"

namespace {

constexpr std::string_view BlankText = "Blank";

RegSettings::Question modify(const RegSettings::Question& old_text) {
    // A key other than Y starts the entry over with an empty input row. The old text stays on
    // display but is not offered as input, so keeping it means typing it again.
    for (;;) {
        clear_region(12, SetupRows);
        write_at(1, 12, "Replace:");
        write_at(1, 13, old_text.view());
        write_at(1, 15, "With:");
        // Writes nothing; it only puts the cursor where the new text is typed.
        write_at(1, 16, "");
        RegSettings::Question typed(read_line(RegSettings::Question::capacity));
        write_at(5, 18, "Correct now Y/n ");
        char key = read_key();
        if (key == 'Y' || key == 'y') return typed;
    }
}

void question_pass(RegSettings& s, int first, int last, int shown_offset,
                   std::string_view heading) {
    bool asking = true;
    for (int entry = first; entry <= last; ++entry) {
        // After a B the loop runs on without asking: B at entry 10 blanks 10 through last and
        // leaves 0 to 9 alone. The flag is local, so the next group asks again.
        if (!asking) {
            s.set_question(entry, BlankText);
            continue;
        }
        clear_region(6, SetupRows);
        write_at(24, 6, std::string(heading) + std::to_string(entry - shown_offset));
        write_at(5, 8, s.question(entry).view());
        write_at(17, 10, "[A]ccept, [B]lank all questions to end, [M]odify current");
        for (;;) {
            char key = read_key();
            if (key == 'A' || key == 'a') break;
            if (key == 'B' || key == 'b') {
                s.set_question(entry, BlankText);
                asking = false;
                break;
            }
            if (key == 'M' || key == 'm') {
                s.set_question(entry, modify(s.question(entry)));
                break;
            }
        }
    }
}

void edit_sysop_phrase(RegSettings& s) {
    clear_region(6, SetupRows);
    write_at(2, 6, "Editing phrase to ask user if he/she is a SYSOP, answer will be Yes/No ");
    write_at(5, 8, s.question(RegSettings::sysop_phrase).view());
    write_at(17, 10, "[A]ccept   or    [M]odify ");
    for (;;) {
        char key = read_key();
        if (key == 'A' || key == 'a') return;
        if (key == 'M' || key == 'm') {
            s.set_question(RegSettings::sysop_phrase,
                           modify(s.question(RegSettings::sysop_phrase)));
            return;
        }
    }
}

}  // namespace

void edit_questions(RegSettings& s) {
    show_header();
    clear_region(6, SetupRows);
    question_pass(s, 0, RegSettings::sysop_phrase - 1, 0, "Editing USER Question number ");
    question_pass(s, RegSettings::first_sysop_question, RegSettings::question_count - 1,
                  RegSettings::sysop_phrase, "Editing SYSOP Question number ");
    edit_sysop_phrase(s);
}
