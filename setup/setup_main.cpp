/*
 * Carries one settings record by reference through the editors in a fixed order, and hands it to
 * save_settings only after the last answer.
 */
#include "setup/setup_main.h"

#include "common/settings_file.h"
#include "setup/conference_editor.h"
#include "setup/level_editor.h"
#include "setup/question_editor.h"
#include "setup/setup_screen.h"

void run_setup() {
    RegSettings settings = load_or_create_settings();
    show_title();
    edit_levels_and_credits(settings);
    edit_conference_strings(settings);
    edit_questions(settings);
    ask_log_answers(settings);
    save_settings(settings);
    show_title();
}
