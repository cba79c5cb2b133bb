#include "session/pcboard_sys.h"

#include <algorithm>
#include <vector>

#include "platform/dos/program.h"
#include "services/fatal_error.h"
#include "session/start_up.h"
#include "support/dos_file_calls.h"
#include "support/session_state.h"
#include "support/standard_output.h"
#include "support/text_utils.h"
#include "support/timing.h"
#include "support/whole_writes.h"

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

// A fixed-width field of the image as a session string, without its trailing padding.
template <std::size_t N>
void take_trimmed(LString<N>& target, Field field) {
    target = PcboardSys.text(field);
    trim_right(target);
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

bool caller_logged_in() {
    if (PcboardSys.u8(pcbsys::FullName.offset) <= 32) return false;
    std::string_view number = PcboardSys.text(pcbsys::UserRecordNumberBytes);
    return number != "  " && number != "-1";
}

void take_call_values() {
    LocalSession = PcboardSys.u8(pcbsys::ConnectSpeed.offset) == 'L';
    AnsiCaller = PcboardSys.u8(pcbsys::Graphics) == 'Y';
    take_trimmed(ConnectSpeedText, pcbsys::ConnectSpeed);
    take_trimmed(FirstName, pcbsys::FirstName);
    take_trimmed(LanguageExt, pcbsys::Language);
}
