#pragma once
// The caller's record in PCBoard's USERS file: 400-byte records, record n at (n - 1) * 400.
#include <cstdint>

#include "support/session_state.h"

using UserRecordImage = ByteImage<userrec::Size>;

// A missing file or a record that is not there whole is fatal.
void load_user_record(UserRecordImage& buffer, std::uint16_t number);
// Record 0 or 8000 and above is never written; failures are reported and passed over.
void save_user_record(const UserRecordImage& buffer, std::uint16_t number);
