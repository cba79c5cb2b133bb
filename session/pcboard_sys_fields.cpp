/*
 * Takes the caller's values out of the PCBOARD.SYS image, which must already be filled.
 */
#include "session/pcboard_sys.h"
#include "support/session_state.h"
#include "support/text_utils.h"

namespace {

// A fixed-width field of the image as a session string, without its trailing padding.
template <std::size_t N>
void take_trimmed(LString<N>& target, Field field) {
    target = PcboardSys.text(field);
    trim_right(target);
}

}  // namespace

bool caller_logged_in() {
    // 32 is the space, so a name that starts with a blank or a control character counts as none.
    if (PcboardSys.u8(pcbsys::FullName.offset) <= 32) return false;
    std::string_view number = PcboardSys.text(pcbsys::UserRecordNumberBytes);
    // Compared as raw characters, because two spaces read as a binary number would pass for record
    // 8224.
    return number != "  " && number != "-1";
}

void take_call_values() {
    LocalSession = PcboardSys.u8(pcbsys::ConnectSpeed.offset) == 'L';
    AnsiCaller = PcboardSys.u8(pcbsys::Graphics) == 'Y';
    take_trimmed(ConnectSpeedText, pcbsys::ConnectSpeed);
    take_trimmed(FirstName, pcbsys::FirstName);
    take_trimmed(LanguageExt, pcbsys::Language);
}
