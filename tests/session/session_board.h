/*
 * Sets up what session code reads before it runs: the clock, a USERS file of two records, the
 * command words, the PCBOARD.DAT values and a PCBOARD.SYS image. Much of this is global state, so
 * SetUp assigns it afresh for each test, after the base fixture's own SetUp. Tests then call
 * session code directly, or through exit_code_of when it may end the program.
 */
#pragma once
// A door session on a board in the test's directory: a caller in record 2 of USERS who
// logged on at 13:50 on 21 December 1989, now 14:05.
#include <string>

#include "platform/dos/program.h"
#include "session/command_words.h"
#include "session/door_exit.h"
#include "tests/services/services_fixture.h"
#include "tests/session/board_files.h"

// Pads to the width of LogRule. The text must not exceed 62 characters, as the unsigned
// subtraction would wrap.
inline std::string log_line(const std::string& text) {
    return text + std::string(62 - text.size(), ' ') + "\r\n";
}
inline const std::string LogRule = std::string(62, '*') + "\r\n";

class SessionBoard : public ServicesTest {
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
        // Minute 830 of the day; the clock stands at 845, so 15 of the 60 minutes are used.
        PcboardSys.set_i16(pcbsys::LogonMinute, 13 * 60 + 50);
        PcboardSys.set_text(pcbsys::LogonTime, "13:50");
        PcboardSys.set_i16(pcbsys::TimeLimit, 60);
        PcboardSys.set_i16(pcbsys::CreditMinutes, 0);
        PcboardSys.set_u8(120, 0xE3);
        UserRecord = sample_user(2);
        CallerName = "SAMPLE ONE";
    }
    // The exit code the body ends the program with; -1 when it returns.
    template <typename Body>
    static int exit_code_of(Body body) {
        // Other exceptions pass through and fail the test.
        try {
            body();
        } catch (const pc::ProgramExit& end) {
            return end.code;
        }
        return -1;
    }
};
