#include <vector>

#include "platform/dos/program.h"
#include "services/fatal_error.h"
#include "session/pcboard_sys.h"
#include "session/start_up.h"
#include "support/dos_file_calls.h"
#include "support/session_state.h"
#include "support/standard_output.h"
#include "support/timing.h"

namespace {

// Run modes in which PCBoard runs $DOOR.BAT again unless it is deleted.
bool door_bat_goes(char mode) {
    return mode == '-' || mode == 'N' || mode == 'R';
}

// What follows the 128 bytes, kept as it stands for the write-back. A part longer than
// the door keeps, or one that cannot be read, is left in the file instead.
void read_extended_part(std::int16_t handle) {
    std::vector<std::uint8_t>& bytes = PcboardSysExtended.bytes;
    bytes.resize(pcbsys::ExtensionCapacity + 1);
    const std::int32_t got =
        handle_read(handle, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    PcboardSysExtended.left_in_file =
        got < 0 || got > static_cast<std::int32_t>(pcbsys::ExtensionCapacity);
    bytes.resize(PcboardSysExtended.left_in_file ? 0 : static_cast<std::size_t>(got));
}

}  // namespace

void read_pcboard_sys() {
    std::int16_t handle = handle_open(PcboardSysPath, 0);
    if (handle == -1) cant_open();
    // A shorter file fills only the first bytes; the rest keep their start-up values.
    handle_read(handle, PcboardSys.bytes.data(), pcbsys::Size);
    read_extended_part(handle);
    handle_close(handle);
    if (!caller_logged_in()) {
        write_standard_line("User not logged in or Invalid PCBOARD.SYS!");
        if (door_bat_goes(RunMode)) file_delete(DoorBatPath);
        pause_ms(2000);
        pc::end_program(0);
    }
    take_call_values();
}
