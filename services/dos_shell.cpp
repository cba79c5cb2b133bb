/*
 * Clears the screen, drains the caller's port and runs the command interpreter, then puts the
 * door's directory back. Log lines bracket the shell, and the display is cleared again afterwards
 * because the shell leaves its own text there.
 */
#include "services/dos_shell.h"

#include "io/local_screen.h"
#include "io/output_path.h"
#include "io/serial_port.h"
#include "platform/dos/program_exec.h"
#include "platform/host/environment.h"
#include "services/caller_log.h"
#include "services/status_line.h"
#include "support/session_state.h"

void dos_shell() {
    full_screen_scroll();
    clear_window();
    newline();
    newline();
    log_event("Sysop exited to DOS at @SYSTIME@", true);
    com_drain();
    window_write_line("");
    window_write("Type EXIT to return to ");
    window_write_line(DoorName);
    // Its result is not examined: a shell that cannot run simply returns.
    static_cast<void>(pc::dos_exec(ComSpec, ""));
    static_cast<void>(pc::change_directory(StartDir));
    clear_window();
    LineCount = 1;
    newline();
    newline();
    log_event("Sysop back from DOS at @SYSTIME@", true);
    newline();
    // Comes last: it replaces the line count of 1 set above with LineCountStopped.
    cancel_output();
}
