/*
 * Starts the door's reading steps on files in the board directory: PCBOARD.DAT, PCBOARD.SYS and
 * the configuration line. The readers work on globals, so the tests first put other values there
 * or write the file, call one reader, and then look at the globals and the local screen. A reader
 * that ends the door is called through exit_code_of.
 */
#include <gtest/gtest.h>

#include "io/colour_codes.h"
#include "io/serial_port.h"
#include "session/pcboard_dat.h"
#include "session/pcboard_sys.h"
#include "session/start_up.h"
#include "tests/session/dat_board.h"
#include "tests/session/session_board.h"

namespace {

class SessionFiles : public SessionBoard {
  protected:
    std::string image_bytes() const { return {PcboardSys.bytes.begin(), PcboardSys.bytes.end()}; }
    // The local screen's rows, each ended by a line end.
    static std::string screen_text() {
        std::string text;
        // Rows count from 1. The line ends let a search text ending in "\n" also check that
        // nothing follows it on its row.
        for (int row = 1; row <= 25; ++row) text += screen_row(row) + "\n";
        return text;
    }
};

TEST_F(SessionFiles, PcboardDatOfAMultiNodeBoard) {
    write_file("PCBOARD.DAT", dat_text({{30, "C:\\PCB\\CALLER"},
                                        {52, "COM2"},
                                        {90, "-1"},
                                        {91, "2"},
                                        {110, "40"},
                                        {111, "37"}},
                                       "\n"));
    // Must be set before the call, because read_pcboard_dat takes SevenBitCaller from the image
    // already in memory.
    PcboardSys.set_u8(pcbsys::Graphics, '7');
    read_pcboard_dat();
    EXPECT_EQ(saved_text_view(PcboardDat.CallerLogName), "C:\\PCB\\CALLER2");
    EXPECT_EQ(PortNumber, 1);
    EXPECT_EQ(ColourTable[0].str(), "37;40");
    EXPECT_TRUE(SevenBitCaller);
    EXPECT_EQ(screen_text().find("Warning"), std::string::npos);
}

TEST_F(SessionFiles, PcboardDatOfAnotherReleaseWarnsAndIsRead) {
    write_file("PCBOARD.DAT", dat_text({{1, "PCBoard version     15.0"}, {29, "USERS"}}));
    read_pcboard_dat();
    EXPECT_NE(screen_text().find("Warning: not tested with this version of PCBoard!\n"),
              std::string::npos);
    EXPECT_EQ(saved_text_view(PcboardDat.UsersPath), "USERS");
    EXPECT_EQ(saved_text_view(PcboardDat.CallerLogName), "0");  // single node: no number added
}

TEST_F(SessionFiles, PcboardSysOfALoggedInCaller) {
    std::string file = image_bytes();
    write_file("PCBOARD.SYS", file);
    // Wiped after the file is written, so equal bytes afterwards can only come from the file.
    PcboardSys.bytes.fill(0);
    read_pcboard_sys();
    EXPECT_EQ(image_bytes(), file);
    EXPECT_TRUE(LocalSession);  // connect speed "Local"
    EXPECT_EQ(ConnectSpeedText.str(), "Local");
}

TEST_F(SessionFiles, AShortPcboardSysKeepsTheStartUpBytes) {
    std::string file = image_bytes().substr(0, 110);
    write_file("PCBOARD.SYS", file);
    // Changed after the file's bytes were taken, so that memory and file can differ.
    PcboardSys.set_i16(pcbsys::MinutesLeft, 77);
    PcboardSys.set_text(pcbsys::FullName, "");
    ByteImage<pcbsys::Size> before = PcboardSys;
    read_pcboard_sys();
    // The first 110 bytes come from the file, and the last 18 of the 128 stay as they were in
    // memory.
    EXPECT_EQ(image_bytes(), file + std::string(before.bytes.begin() + 110, before.bytes.end()));
}

TEST_F(SessionFiles, NobodyLoggedInEndsTheDoorAndMayDeleteDoorBat) {
    struct {
        char run_mode;
        bool deleted;
    } cases[] = {{'R', true}, {'K', false}};
    step_clock(std::chrono::milliseconds(100));  // the 2-second pause waits on the clock
    for (const auto& c : cases) {
        // The leading blank in the name is what marks nobody as logged in.
        PcboardSys.set_text(pcbsys::FullName, " SAMPLE ONE");
        write_file("PCBOARD.SYS", image_bytes());
        write_file("$DOOR.BAT", "door");
        RunMode = c.run_mode;
        // Clears the message of the previous round, which would otherwise satisfy the search
        // below.
        clear_window();
        EXPECT_EQ(exit_code_of(read_pcboard_sys), 0);
        EXPECT_NE(screen_text().find("User not logged in or Invalid PCBOARD.SYS!\n"),
                  std::string::npos);
        EXPECT_EQ(!std::filesystem::exists(path("$DOOR.BAT")), c.deleted) << c.run_mode;
        // Ending this way must leave the user records untouched.
        EXPECT_EQ(file_text("USERS"), users_bytes({sample_user(1), sample_user(2)}));
    }
}

// "int" and "H" choose the other driver for a remote caller, while a local session uses the BIOS
// driver even with "int". An empty line also gives the BIOS driver. Only "p" stops the door from
// drawing the screen, and it is read although it has no line end.
TEST_F(SessionFiles, ConfigurationLineChoosesTheSerialDriver) {
    struct {
        const char* line;
        bool local;
        bool bios;
        bool draws;
    } cases[] = {
        {"int\r\n", false, false, true}, {"H\r\n", false, false, true}, {"p", false, true, false},
        {"int\r\n", true, true, true},   {"B\r\n", false, true, true},  {"\r\n", false, true, true},
    };
    for (const auto& c : cases) {
        write_file("REG.CFG", c.line);
        ConfigName = "REG.CFG";
        LocalSession = c.local;
        read_comm_line();
        EXPECT_EQ(UseBiosDriver, c.bios) << c.line;
        EXPECT_EQ(DoorDrawsScreen, c.draws) << c.line;
        EXPECT_FALSE(StartDir.empty());
    }
    ConfigName = "NONE";  // not opened: there is no such file
    LocalSession = false;
    read_comm_line();
    // Without a file the result is the same as for an empty line.
    EXPECT_TRUE(UseBiosDriver && DoorDrawsScreen);
}

}  // namespace
