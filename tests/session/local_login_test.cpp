/*
 * Checks the state the door starts from when no board program has prepared a call: first the
 * preset image, then the sysop's call that local_defaults makes up. The fixture has already put a
 * caller from record 2 in memory, so the expected values differ from what it left there.
 */
#include <gtest/gtest.h>

#include "session/start_up.h"
#include "tests/session/dat_board.h"
#include "tests/session/session_board.h"

namespace {

using LocalLogin = SessionBoard;

TEST_F(LocalLogin, PresetImageBeforeAnyFileIsRead) {
    init_session_state();
    std::string expected(128, ' ');
    expected.replace(0, 2, "-1");
    expected.replace(13, 5, "19200");
    expected.replace(18, 5, "Local");
    EXPECT_EQ(std::string(PcboardSys.bytes.begin(), PcboardSys.bytes.end()), expected);
    EXPECT_EQ(UserRecord.bytes, UserImage{}.bytes);
    EXPECT_EQ(RunMode, '-');
}

TEST_F(LocalLogin, MakesUpTheCallAndReadsRecordOne) {
    write_file("PCBOARD.DAT", dat_text({{5, "-1"}, {29, "USERS"}}));
    // Blanks the fixture's caller, so the fields checked below must have been filled by
    // local_defaults.
    PcboardSys.bytes.fill(' ');
    ::LocalLogin = true;  // as start-up finds it on the command line
    local_defaults();
    EXPECT_EQ(RunMode, 'K');
    EXPECT_EQ(CallerName.str(), "SYSOP");
    EXPECT_EQ(FirstName.str(), "SYSOP");
    EXPECT_EQ(ConnectSpeedText.str(), "Local");
    EXPECT_EQ(UserRecord.bytes, sample_user(1).bytes);
    EXPECT_EQ(PcboardSys.u16(pcbsys::UserRecordNumber), 1);
    // The logon minute counts from midnight: 14:05 is 845.
    EXPECT_EQ(PcboardSys.i16(pcbsys::LogonMinute), 14 * 60 + 5);
    EXPECT_EQ(PcboardSys.text(pcbsys::LogonTime), "14:05");
    EXPECT_EQ(PcboardSys.i16(pcbsys::TimeLimit), 120);
    EXPECT_EQ(PcboardSys.text(pcbsys::CallerAlarm), "-1");
    EXPECT_TRUE(AnsiCaller);  // the board's local-graphics switch
    EXPECT_EQ(PcboardSys.u8(pcbsys::Graphics), 'Y');
}

}  // namespace
