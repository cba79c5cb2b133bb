#pragma once
// The caller's record in PCBoard's USERS file: 400-byte records, record n at (n - 1) * 400.
#include <cstdint>
#include <optional>
#include <string_view>

#include "support/session_state.h"

using UserRecordImage = ByteImage<userrec::Size>;

// Fatal ("Error reading USER record" or "Can't open"): a missing file, a file that is not
// whole records, a record that is not there whole, and a record whose name is not owner's
// (trailing blanks and the case of letters aside) when an owner is given. A PCBOARD.DAT
// read a line off names another file as USERS, and this is where that shows.
void load_user_record(UserRecordImage& buffer, std::uint16_t number,
                      std::optional<std::string_view> owner);
// Record 0 is never written. A failure is reported by the DOS file calls and passed over,
// and the lost record is told to the host and entered in "$door.err".
void save_user_record(const UserRecordImage& buffer, std::uint16_t number);
