/*
 * Brings the session from blank state to a caller on line. init_session_state must run first,
 * since it sets the start values and file paths that start_session relies on. start_session then
 * takes the call from PCBoard's files, or from local_defaults when LOCAL is asked, before it opens
 * the line, the status line and the capture.
 */
#include "session/start_up.h"

#include <optional>
#include <string>

#include "io/local_screen.h"
#include "io/output_copies.h"
#include "io/output_path.h"
#include "io/serial_port.h"
#include "platform/host/environment.h"
#include "platform/host/host_options.h"
#include "services/call_watch.h"
#include "services/caller_log.h"
#include "services/carrier_watch.h"
#include "services/door_hooks.h"
#include "services/fatal_error.h"
#include "services/macro_codes.h"
#include "services/status_line.h"
#include "services/time_limits.h"
#include "session/caller_level.h"
#include "session/command_words.h"
#include "session/door_exit.h"
#include "session/pcboard_dat.h"
#include "session/pcboard_sys.h"
#include "support/date_time.h"
#include "support/session_state.h"
#include "support/standard_output.h"
#include "support/text_utils.h"

namespace {

constexpr std::uint8_t BrightWhite = 15;
constexpr std::int16_t LocalTimeLimit = 120;

void usage_and_end() {
    write_standard_line("");
    write_standard_line("Usage:   PROGRAM CONFIG_FILE SYSTEM_DIR [LOCAL]");
    write_standard_line("Example: veltra veltra.cnf c:\\pcb2 LOCAL");
    report_error(" Invalid command parameters", {}, pc::help_hint());
}

void write_capture_header() {
    LString<255> line = today_text();
    line += " ";
    line += now_text().view();
    line += " (";
    line += ConnectSpeedText.view();
    line += ") ";
    line += CallerName.view();
    (void)write_text_line(CaptureFile, line);  // capture is a debugging aid; a failure is no matter
}

}  // namespace

void init_session_state() {
    init_shared_session_state();
    init_macro_params();
    // Blanks first, then the fields that need a start value.
    PcboardSys.bytes.fill(' ');
    PcboardSys.set_text(pcbsys::Display, "-1");
    PcboardSys.set_text(pcbsys::PortSpeed, "19200");
    PcboardSys.set_text(pcbsys::ConnectSpeed, "Local");
    EventStarted = false;
    take_command_words(command_words());
    ComSpec = pc::get_env("COMSPEC").value_or("");
}

void start_session() {
    DoorName = "Veltra";
    install_error_hooks();
    std::vector<std::string> words = command_words();
    if (words.size() < 2) usage_and_end();
    LocalLogin = local_login_asked(words);
    if (LocalLogin) {
        local_defaults();
    } else {
        // The order matters: the image supplies the graphics mode, the local flag and the record
        // number to the later steps, and load_caller needs the subscription setting. It also marks
        // the caller log as trusted, which read_pcboard_dat resets.
        read_pcboard_sys();
        read_pcboard_dat();
        read_comm_line();
        load_caller();
    }
    WindowAttr = BrightWhite;
    com_open();
    await_caller();
    check_carrier();
    install_wait_checks();
    status_line_init();
    // Needs the user record and PCBOARD.DAT, and must set CaptureName before a capture is opened.
    build_exit_names();
    if (env_switch_on("VELDEBUG")) open_capture();
    InputLine = "";
    CurrentWord = "";
    if (CaptureOpen) write_capture_header();
    // Cuts the time limit at the start if an event is near; the answer is not needed. It comes
    // after com_open because it may show a notice.
    event_check(true);
}

void local_defaults() {
    // Under 'K' neither the time-limit log-off nor the disconnect warning acts, as they test for
    // other modes.
    RunMode = 'K';
    StartDir = pc::current_directory();
    ConnectSpeedText = "Local";
    CallerName = "SYSOP";
    FirstName = "SYSOP";
    PcboardSys.set_text(pcbsys::LogonTime, now_text());
    PcboardSys.set_text(pcbsys::CallerAlarm, "-1");
    // The first user record stands in for the caller; load_caller checks no owner name on a local
    // login.
    PcboardSys.set_u16(pcbsys::UserRecordNumber, 1);
    PcboardSys.set_i16(pcbsys::CreditMinutes, 0);
    // Logon is now, so no minutes are used yet and, with credit and adjustments at 0, all 120 are
    // left.
    PcboardSys.set_i16(pcbsys::LogonMinute, static_cast<std::int16_t>(minutes_since_midnight()));
    PcboardSys.set_i16(pcbsys::TimeLimit, LocalTimeLimit);
    PcboardSys.set_i16(pcbsys::Adjustment2, 0);
    PcboardSys.set_i16(pcbsys::Adjustment1, 0);
    PcboardSys.set_u8(pcbsys::Conference, 0);
    PcboardSys.set_u8(pcbsys::Graphics, 'N');
    AnsiCaller = false;
    // Comes after the graphics mode is set, which it reads for SevenBitCaller, and before
    // load_caller, which needs its settings.
    read_pcboard_dat();
    load_caller();
    // Known only once PCBOARD.DAT is read; the flag and the image are changed together so that
    // they agree.
    if (PcboardDat.LocalGraphics) {
        AnsiCaller = true;
        PcboardSys.set_u8(pcbsys::Graphics, 'Y');
    }
}
