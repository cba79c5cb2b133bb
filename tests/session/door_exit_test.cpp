#include "session/door_exit.h"

#include <gtest/gtest.h>

#include "platform/program.h"
#include "session/command_words.h"
#include "tests/services/services_fixture.h"
#include "tests/session/board_files.h"

namespace {

std::string log_line(const std::string& text) {
    return text + std::string(62 - text.size(), ' ') + "\r\n";
}
const std::string LogRule = std::string(62, '*') + "\r\n";

// A caller in record 2 who logged on at 13:50, on a board in the test's directory.
class DoorExit : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        set_clock(1989, 12, 21, 14, 5);
        write_file("USERS", users_bytes({sample_user(1), sample_user(2)}));
        std::string board = path("USERS").parent_path().string();
        take_command_words({"REG.CFG", "C:" + board});
        savestr(PcboardDat.UsersPath, "USERS");
        savestr(PcboardDat.CallerLogName, "CALLER");
        savestr(PcboardDat.NodeNumberText, "3");
        EventStarted = false;
        PcboardSys.bytes.fill(' ');
        PcboardSys.set_text(pcbsys::Display, "-1");
        PcboardSys.set_text(pcbsys::Printer, " 0");
        PcboardSys.set_text(pcbsys::ConnectSpeed, "Local");
        PcboardSys.set_text(pcbsys::PortSpeed, "19200");
        PcboardSys.set_u16(pcbsys::UserRecordNumber, 2);
        PcboardSys.set_text(pcbsys::FullName, "SAMPLE ONE");
        PcboardSys.set_i16(pcbsys::LogonMinute, 13 * 60 + 50);
        PcboardSys.set_text(pcbsys::LogonTime, "13:50");
        PcboardSys.set_i16(pcbsys::TimeLimit, 60);
        PcboardSys.set_i16(pcbsys::CreditMinutes, 0);
        PcboardSys.set_u8(120, 0xE3);
        UserRecord = sample_user(2);
        CallerName = "SAMPLE ONE";
    }
    int run_exit() {
        try {
            exit_door(true);
        } catch (const pc::ProgramExit& end) {
            return end.code;
        }
        return -1;
    }
};

TEST_F(DoorExit, NormalReturnWritesRecordAndPcboardSysWhole) {
    UserRecord.set_u8(userrec::SecurityLevel, 50);  // as an upgrade leaves it
    ByteImage<pcbsys::Size> image = PcboardSys;
    EXPECT_EQ(run_exit(), 0);
    UserImage upgraded = sample_user(2);
    upgraded.set_u8(userrec::SecurityLevel, 50);
    EXPECT_EQ(file_text("USERS"), users_bytes({sample_user(1), upgraded}));
    EXPECT_EQ(file_text("PCBOARD.SYS"), std::string(image.bytes.begin(), image.bytes.end()));
    EXPECT_EQ(file_text("CALLER"), "");  // no caller-log line on a normal return
}

TEST_F(DoorExit, EndedCallIsLoggedOffAndHandedBackEmpty) {
    CallOver = true;
    PcboardDat.ExitAfterCall = true;
    step_clock(std::chrono::milliseconds(100));  // the hang-up waits on the clock
    ByteImage<pcbsys::Size> image = PcboardSys;
    EXPECT_EQ(run_exit(), 0);

    EXPECT_EQ(file_text("CALLER"), log_line("      Minutes Used: 16") +
                                       log_line("12-21-89 (14:05)  SAMPLE ONE Off Abnormally") +
                                       LogRule);
    UserImage logged_off = sample_user(2);
    logged_off.set_text(userrec::LastDateOn, "891221");
    logged_off.set_text(userrec::LastTimeOn, "13:50");
    logged_off.set_i16(userrec::ElapsedToday, 16);
    EXPECT_EQ(file_text("USERS"), users_bytes({sample_user(1), logged_off}));
    // The switches survive, sysop-next becomes X for the exit after the call.
    std::string expected(image.bytes.begin(), image.bytes.begin() + 9);
    expected[8] = 'X';
    EXPECT_EQ(file_text("PCBOARD.SYS"), expected + std::string(119, ' '));
    EXPECT_TRUE(CallLoggedOff);
}

TEST_F(DoorExit, LogOffLineOfAMultiNodeBoardInGMode) {
    PcboardDat.MultiNode = true;
    RunMode = 'G';
    log_minutes_used(26);
    EXPECT_EQ(file_text("CALLER"),
              log_line("      Minutes Used: 26") +
                  log_line("12-21-89 (14:05) (3) SAMPLE ONE Off Automatically") + LogRule);
}

TEST_F(DoorExit, DueEventIsHandedOffAsEventBat) {
    PcboardDat.EventActive = true;
    PcboardDat.EventTime = "14:05";
    write_file("EVENT.SYS", "@echo event\r\n");
    InputLine = "Q";  // a quick log-off shows no log-off screen
    log_off_caller();
    EXPECT_TRUE(EventStarted);
    EXPECT_EQ(file_text("EVENT.BAT"), "@echo event\r\n");
    EXPECT_FALSE(std::filesystem::exists(path("EVENT.SYS")));
    std::string log = file_text("CALLER");
    EXPECT_EQ(log.substr(3 * 64), log_line("      Scheduled Event ran at 14:05") + LogRule);
}

TEST_F(DoorExit, MoveFileOverAnExistingTargetCopiesAndDeletes) {
    write_file("EVENT.SYS", "new");
    write_file("EVENT.BAT", "old and longer");
    move_file("EVENT.SYS", "EVENT.BAT");
    EXPECT_EQ(file_text("EVENT.BAT"), "new");
    EXPECT_FALSE(std::filesystem::exists(path("EVENT.SYS")));
}

TEST_F(DoorExit, MoveFileWithoutSourceCreatesNothing) {
    write_file("EVENT.BAT", "kept");
    move_file("EVENT.SYS", "EVENT.BAT");
    EXPECT_EQ(file_text("EVENT.BAT"), "kept");
    move_file("EVENT.SYS", "OTHER.BAT");
    EXPECT_FALSE(std::filesystem::exists(path("OTHER.BAT")));
}

TEST_F(DoorExit, CopyFileOfSeveralBlocks) {
    std::string big;
    for (int i = 0; i < 150000; ++i) big += static_cast<char>(i * 7);
    write_file("BIG", big);
    EXPECT_TRUE(copy_file("BIG", "COPY"));
    EXPECT_EQ(file_text("COPY"), big);
    write_file("EXACT", big.substr(0, 61440));  // a last block of exactly the buffer size
    EXPECT_TRUE(copy_file("EXACT", "COPY"));
    EXPECT_EQ(file_text("COPY"), big.substr(0, 61440));
}

}  // namespace
