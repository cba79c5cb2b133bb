#include <algorithm>

#include "session/pcboard_sys.h"
#include "session/start_up.h"
#include "support/session_state.h"
#include "support/whole_writes.h"

void write_pcboard_sys() {
    // Whole or not at all: PCBoard finds the old file after any failure (reported).
    write_file_whole(PcboardSysPath, PcboardSys.bytes.data(), pcbsys::Size);
}

void write_pcboard_sys_logged_off() {
    // The console switches and the sysop-next character survive.
    std::fill(PcboardSys.bytes.begin() + pcbsys::ErrorCorrected.offset, PcboardSys.bytes.end(),
              ' ');
    write_pcboard_sys();
}
