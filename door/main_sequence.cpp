/*
 * Drives one call from start to finish: state is set up, the session taken over, the configuration
 * and settings read, eligibility decided, the questionnaire run and the caller's record upgraded.
 * The steps share globals instead of passing values, so their order matters: the file names must
 * be read before they are shown, and the settings loaded before a level is taken from them. Both
 * outcomes of the eligibility check meet again at the closing screen.
 */
#include "door/main_sequence.h"

#include "door/answers_file.h"
#include "door/eligibility.h"
#include "door/questionnaire.h"
#include "door/registration_settings.h"
#include "io/colour_codes.h"
#include "io/hooks.h"
#include "io/line_input.h"
#include "io/local_screen.h"
#include "io/output_copies.h"
#include "io/output_path.h"
#include "io/serial_port.h"
#include "io/text_file.h"
#include "services/call_watch.h"
#include "services/carrier_watch.h"
#include "services/display_files.h"
#include "services/door_hooks.h"
#include "services/door_version.h"
#include "services/node_status.h"
#include "services/status_line.h"
#include "services/time_limits.h"
#include "session/door_exit.h"
#include "session/start_up.h"
#include "support/dos_file_calls.h"
#include "support/session_state.h"
#include "support/timing.h"

// These three stay empty until read_door_config fills them.
LString<255> PreQuestionsFile;
LString<255> PostQuestionsFile;
LString<255> NotEligibleFile;
bool IsEligible = false;

namespace {

// Used twice by run_door: after the opening screen and before the closing one.
constexpr std::int32_t ScreenPauseMs = 4500;

}  // namespace

// The local screen first (before any output), then the session; the hooks table gets the
// services that caller I/O calls up a floor.
void init_load_time_state() {
    init_local_screen();
    screen_init();
    TaskerKind = 3;
    OnWait = nullptr;
    init_dos_file_calls();
    init_session_state();
    init_serial_port();
    init_output_path();
    init_output_copies();
    init_colour_codes();
    init_line_input();
    init_time_limits();
    init_call_watch();
    init_status_line();
    init_node_status();
    init_io_hooks();
    install_door_hooks();
}

void read_door_config() {
    TextFile config;
    assign_text(config, ConfigName);
    io_check(reset_text(config));
    LString<255> line;
    for (LString<255>* text :
         {&line, &AnswersFilePath, &PreQuestionsFile, &PostQuestionsFile, &NotEligibleFile})
        io_check(read_text_line(config, *text));
    io_check(close_text(config));
}

void show_optional_file(std::string_view name) {
    // The empty name is tested first, so file_exists is not asked about it.
    if (!name.empty() && file_exists(name)) show_file(name);
}

void run_door() {
    init_load_time_state();
    start_session();
    // A line that never had a caller has nobody to register: no questionnaire, no answers.
    if (CallOver && caller_never_on_line()) exit_door(true);
    load_colour_file("VELCOLOR");
    DoorName = RegisterDoorName;
    show_opening_screen();
    reading_pause_ms(ScreenPauseMs);
    read_door_config();
    ansi_clear_screen();
    load_registration_settings();
    IsEligible = check_eligibility();
    if (IsEligible) {
        show_optional_file(PreQuestionsFile);
        // A false result skips only the upgrade; the file for after the questions is still
        // offered.
        if (run_questionnaire()) {
            // IsSysop is read only once the interview is over, and it must choose the level and
            // the conference flags alike, or a user would get a mix of both sets.
            upgrade_user(IsSysop ? Settings.sysop_level() : Settings.user_level(),
                         IsSysop ? SysopConfFlags : UserConfFlags);
        }
        show_optional_file(PostQuestionsFile);
    } else {
        show_optional_file(NotEligibleFile);
    }
    reading_pause_ms(ScreenPauseMs);
    show_closing_screen();
    exit_door(true);
}
