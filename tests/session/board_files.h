#pragma once
// A scratch board directory with a USERS file of records built by offsets.
#include <string>
#include <vector>

#include "support/saved_text.h"
#include "support/session_state.h"
#include "tests/support/support_fixture.h"

using UserImage = ByteImage<userrec::Size>;

// Record n (1-based) with its name and a marker in a byte the door does not use.
inline UserImage sample_user(int n) {
    UserImage record;
    record.bytes.fill(' ');
    record.set_text(userrec::UserName, "USER " + std::to_string(n));
    record.set_u8(300, static_cast<std::uint8_t>(n));
    return record;
}

inline std::string users_bytes(const std::vector<UserImage>& records) {
    std::string bytes;
    for (const UserImage& r : records) bytes.append(r.bytes.begin(), r.bytes.end());
    return bytes;
}

class BoardFiles {
  public:
    // The session state starts clean and finds USERS in the scratch directory.
    explicit BoardFiles(const std::vector<UserImage>& records) {
        init_shared_session_state();
        dir.put("USERS", users_bytes(records));
        savestr(PcboardDat.UsersPath, dir.dos("USERS"));
    }
    std::string users() const { return dir.get("USERS"); }

    ScratchDir dir;
    CapturedConsole console;
};
