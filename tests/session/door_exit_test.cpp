/*
 * Runs the ways out of the door against real files and checks what is left in USERS, PCBOARD.SYS,
 * CALLER and the event files. A normal return writes the caller's record and image back; an ended
 * call also logs the caller off and hands back a mostly blank image. exit_door ends by throwing,
 * so the tests call it through exit_code_of. The last three tests try move_file and copy_file by
 * themselves.
 */
#include "session/door_exit.h"

#include <gtest/gtest.h>

#include "tests/session/session_board.h"

namespace {

using DoorExit = SessionBoard;

TEST_F(DoorExit, NormalReturnWritesRecordAndPcboardSysWhole) {
    UserRecord.set_u8(userrec::SecurityLevel, 50);  // as an upgrade leaves it
    // Copied before the exit, so the file is compared with the image as it stood beforehand.
    ByteImage<pcbsys::Size> image = PcboardSys;
    EXPECT_EQ(exit_code_of([] { exit_door(true); }), 0);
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
    EXPECT_EQ(exit_code_of([] { exit_door(true); }), 0);

    // From 13:50 to 14:05 is 15 minutes, which the log and the user record count as 16.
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
    // Nine kept bytes and 119 blanks make up the 128 bytes of the image.
    EXPECT_EQ(file_text("PCBOARD.SYS"), expected + std::string(119, ' '));
    EXPECT_TRUE(CallLoggedOff);
}

TEST_F(DoorExit, LogOffLineOfAMultiNodeBoardInGMode) {
    PcboardDat.MultiNode = true;
    RunMode = 'G';
    // The minutes are passed in, so 26 does not depend on the clock. The "(3)" is the node number,
    // shown on a multi-node board.
    log_minutes_used(26);
    EXPECT_EQ(file_text("CALLER"),
              log_line("      Minutes Used: 26") +
                  log_line("12-21-89 (14:05) (3) SAMPLE ONE Off Automatically") + LogRule);
}

TEST_F(DoorExit, DueEventIsHandedOffAsEventBat) {
    PcboardDat.EventActive = true;
    // The same minute as the fixture's clock, which makes the event due.
    PcboardDat.EventTime = "14:05";
    write_file("EVENT.SYS", "@echo event\r\n");
    InputLine = "Q";  // a quick log-off shows no log-off screen
    log_off_caller();
    EXPECT_TRUE(EventStarted);
    EXPECT_EQ(file_text("EVENT.BAT"), "@echo event\r\n");
    EXPECT_FALSE(std::filesystem::exists(path("EVENT.SYS")));
    std::string log = file_text("CALLER");
    // A log line is 64 bytes with its line end, so this skips the three lines written by the
    // log-off itself.
    EXPECT_EQ(log.substr(std::size_t{3} * 64),
              log_line("      Scheduled Event ran at 14:05") + LogRule);
}

TEST_F(DoorExit, MoveFileOverAnExistingTargetCopiesAndDeletes) {
    write_file("EVENT.SYS", "new");
    // Longer than the source, so a copy that did not cut the old file would leave a tail.
    write_file("EVENT.BAT", "old and longer");
    move_file("EVENT.SYS", "EVENT.BAT");
    EXPECT_EQ(file_text("EVENT.BAT"), "new");
    EXPECT_FALSE(std::filesystem::exists(path("EVENT.SYS")));
}

TEST_F(DoorExit, MoveFileWithoutSourceCreatesNothing) {
    write_file("EVENT.BAT", "kept");
    move_file("EVENT.SYS", "EVENT.BAT");
    EXPECT_EQ(file_text("EVENT.BAT"), "kept");
    // With neither file present, the move must not leave an empty target behind.
    move_file("EVENT.SYS", "OTHER.BAT");
    EXPECT_FALSE(std::filesystem::exists(path("OTHER.BAT")));
}

TEST_F(DoorExit, CopyFileOfSeveralBlocks) {
    std::string big;
    // The low byte of i * 7 runs through all 256 values, zero and Ctrl-Z included. The 150000
    // bytes make two blocks of 61440 and a rest of 27120.
    for (int i = 0; i < 150000; ++i) big += static_cast<char>(i * 7);
    write_file("BIG", big);
    EXPECT_TRUE(copy_file("BIG", "COPY"));
    EXPECT_EQ(file_text("COPY"), big);
    write_file("EXACT", big.substr(0, 61440));  // a last block of exactly the buffer size
    EXPECT_TRUE(copy_file("EXACT", "COPY"));
    // COPY held 150000 bytes before, so this also shows that the longer old content is gone.
    EXPECT_EQ(file_text("COPY"), big.substr(0, 61440));
}

}  // namespace
