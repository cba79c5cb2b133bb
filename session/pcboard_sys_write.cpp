#include <algorithm>

#include "session/pcboard_sys.h"
#include "session/start_up.h"
#include "support/dos_file_calls.h"
#include "support/session_state.h"

void write_pcboard_sys() {
    std::int16_t handle = handle_create(PcboardSysPath);
    if (handle == -1) return;  // reported; PCBoard finds the file as it was
    handle_write(handle, PcboardSys.bytes.data(), pcbsys::Size);
    handle_close(handle);
}

void write_pcboard_sys_logged_off() {
    // The console switches and the sysop-next character survive.
    std::fill(PcboardSys.bytes.begin() + pcbsys::ErrorCorrected.offset, PcboardSys.bytes.end(),
              ' ');
    write_pcboard_sys();
}
