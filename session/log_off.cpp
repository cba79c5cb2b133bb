/*
 * Closes the books on a call: charges the minutes, shows the closing screen, writes the log and
 * hands over a due event. It leaves its results in shared state, where exit_door finds
 * EventStarted and the updated images.
 */
#include <string>

#include "io/colour_codes.h"
#include "io/output_path.h"
#include "services/caller_log.h"
#include "services/display_files.h"
#include "services/macro_codes.h"
#include "services/time_limits.h"
#include "session/door_exit.h"
#include "support/date_time.h"
#include "support/session_state.h"
#include "support/text_utils.h"

namespace {

const std::string LogRule(62, '*');

}  // namespace

void log_off_caller() {
    // A capital Q at the start of the last input skips the closing screen, but none of the
    // bookkeeping.
    bool quick = !InputLine.empty() && InputLine[0] == 'Q';
    CallMinutes minutes = account_daily_minutes(
        today_user_date(), static_cast<std::int16_t>(minutes_since_midnight()));
    LineCount = -10000;  // no More prompt stops the rest of the output
    if (!quick) show_display_file(saved_text_view(PcboardDat.LogoffScreen), display_form::Closing);
    log_minutes_used(minutes.used);
    if (event_check(false)) {
        log_event("Scheduled Event ran at @SYSTIME@", false);
        write_log_line(LogRule);
        move_file(join_path(SystemDir, "EVENT.SYS"), join_path(SystemDir, "EVENT.BAT"));
        EventStarted = true;
    }
    // Only a blank is replaced, so a character already there is kept.
    if (PcboardDat.ExitAfterCall && PcboardSys.u8(pcbsys::SysopNext) == ' ')
        PcboardSys.set_u8(pcbsys::SysopNext, 'X');
    CallLoggedOff = true;
}

void log_minutes_used(std::int16_t minutes) {
    newline();
    // Set ahead of the log_event call, whose text carries the $5W$ code.
    Word5 = static_cast<std::uint16_t>(minutes);
    log_event("Minutes Used: $5W$", true);
    newline();
    reset_colour();
    std::string line = "@SYSDATE@ (@SYSTIME@) ";
    if (PcboardDat.MultiNode) line += "($NODE$)";
    line += " $NAME$ Off ";
    line += RunMode == 'G' ? "Automatically" : "Abnormally";
    write_log_line(line);
    write_log_line(LogRule);
}
