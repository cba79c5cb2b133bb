#include "session/door_exit.h"

#include "io/colour_codes.h"
#include "io/output_copies.h"
#include "io/output_path.h"
#include "io/serial_port.h"
#include "platform/dos/program.h"
#include "services/caller_log.h"
#include "services/carrier_watch.h"
#include "services/status_line.h"
#include "session/caller_level.h"
#include "session/pcboard_sys.h"
#include "support/repeated_reports.h"
#include "support/session_state.h"

bool EventStarted = false;

void exit_door(bool show) {
    if (show) {
        display_line(code_normal());
        display_line("TVN Register Door: caller registration for PCBoard");
        display_line(code_white());
    }
    if (!LocalLogin) {
        if (CallOver) {
            log_off_caller();
            hang_up();
            if (EventStarted || PcboardDat.OffHookAfterCall) modem_off_hook();
        } else if (show) {
            display_line("Returning to system.  Please wait...");
        }
    }
    // The user record goes back before PCBOARD.SYS, as PCBoard reads them in that order.
    save_caller();
    if (LocalLogin)
        status_line_remove();
    else if (CallOver)
        write_pcboard_sys_logged_off();
    else
        write_pcboard_sys();
    show_report_counts();  // every file of the call has had its last try
    com_close();
    close_capture();
    pc::end_program(0);
}
