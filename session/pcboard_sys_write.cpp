#include <algorithm>
#include <vector>

#include "session/pcboard_sys.h"
#include "session/start_up.h"
#include "support/session_state.h"
#include "support/whole_writes.h"

void write_pcboard_sys() {
    // Whole or not at all: PCBoard finds the old file after any failure (reported).
    if (PcboardSysExtended.left_in_file) {
        // The door never held what lies past the 128 bytes, so it stays where it is.
        write_file_start(PcboardSysPath, PcboardSys.bytes.data(), pcbsys::Size);
        return;
    }
    // One write of the 128 bytes and the extended part after them, as read.
    std::vector<std::uint8_t> file(PcboardSys.bytes.begin(), PcboardSys.bytes.end());
    file.insert(file.end(), PcboardSysExtended.bytes.begin(), PcboardSysExtended.bytes.end());
    write_file_whole(PcboardSysPath, file.data(), static_cast<std::uint16_t>(file.size()));
}

void write_pcboard_sys_logged_off() {
    // The console switches and the sysop-next character survive, and so does the extended
    // part: PCBoard reads only the 128 bytes to see that nobody is on line.
    std::fill(PcboardSys.bytes.begin() + pcbsys::ErrorCorrected.offset, PcboardSys.bytes.end(),
              ' ');
    write_pcboard_sys();
}
