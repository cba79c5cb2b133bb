/*
 * Chooses the serial driver and screen handling from the first line of the configuration file.
 * LocalSession must be set already, as a local session keeps the defaults.
 */
#include "io/serial_port.h"
#include "io/text_file.h"
#include "platform/host/environment.h"
#include "services/fatal_error.h"
#include "session/start_up.h"
#include "support/session_state.h"
#include "support/text_utils.h"

void read_comm_line() {
    StartDir = pc::current_directory();
    // The defaults come before the early return, so NONE keeps both.
    UseBiosDriver = true;
    DoorDrawsScreen = true;
    if (ConfigName == "NONE") return;
    TextFile config;
    assign_text(config, ConfigName);
    if (reset_text(config) != io_result::Ok) cant_open();
    LString<255> line;
    io_check(read_text_line(config, line));
    // Upper case lets "i", "h" and "p" count too.
    upcase_text(line);
    if (!LocalSession && !line.empty()) {
        if (line[0] == 'I' || line[0] == 'H')
            UseBiosDriver = false;  // the door's own interrupt-driven driver
        else if (line[0] == 'P')
            DoorDrawsScreen = false;
    }
    io_check(close_text(config));
}
