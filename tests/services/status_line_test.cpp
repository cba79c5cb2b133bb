/*
 * Checks what the two status rows at the bottom of the screen show and when they are redrawn. The
 * fixture loads a known call into the shared session state; a test changes a few values, draws
 * through status_line_init, draw_status_line or a sysop key, and reads text and attributes back
 * from the screen cells. Drawing takes its input from that state, so the values have to be set
 * before the call that draws.
 */
#include "services/status_line.h"

#include "platform/console/bios_video.h"
#include "services/sysop_keys.h"
#include "services_fixture.h"
#include "support/date_time.h"
#include "support/saved_text.h"

namespace {

class StatusLineTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        set_time(14, 25);
        DoorName = "TVN Register Door";
        ConnectSpeedText = "Local";
        CallerName = "JOHN DOE";
        UserRecord.set_text(userrec::City, "SPRINGFIELD, XY");
        PcboardSys.set_text(pcbsys::LogonTime, "14:02");
        PcboardSys.set_u8(pcbsys::SysopNext, ' ');
        PcboardSys.set_text(pcbsys::ErrorCorrected, " 0");
        PcboardSys.set_text(pcbsys::PageBell, " 0");
        PcboardSys.set_text(pcbsys::CallerAlarm, "-1");
    }
    // Blanks up to a fixed width let the next field start in its own column; resize would also cut
    // a longer text.
    static std::string padded(std::string text, std::size_t to) {
        text.resize(to, ' ');
        return text;
    }
    // Rows and columns count from 1 here, as in screen_row, while screen_cell counts from 0.
    static std::uint8_t attribute_at(int row, int column) {
        return pc::screen_cell(row - 1, column - 1).attribute;
    }
};

TEST_F(StatusLineTest, NormalLayoutShowsTheCallAndTheCaller) {
    EffectiveLevel = 20;
    UserRecord.set_text(userrec::LastDateOn, "240516");
    UserRecord.set_i16(userrec::TimesOn, 12);
    UserRecord.set_u8(userrec::LastConference, 0);
    UserRecord.set_i16(userrec::UploadCount, 3);
    // Byte totals are shown in whole units of 1024 with the rest dropped: 5000 gives 4k and 2047
    // gives 1k.
    UserRecord.set_mbf(userrec::TotalUploadBytes, mbf_double_from(5000));
    UserRecord.set_i16(userrec::DownloadCount, 4);
    UserRecord.set_mbf(userrec::TotalDownloadBytes, mbf_double_from(2047));
    PrinterEcho = true;
    bios_goto(10, 5);
    status_line_init();
    EXPECT_TRUE(StatusLineShown);
    EXPECT_EQ(screen_row(24),
              padded(" (Local) JOHN DOE - SPRINGFIELD, XY", 49) + "TVN Register Door 14:02 14:25");
    EXPECT_EQ(screen_row(25),
              padded(" (05-16-24)  #On=12  Sec0=20  Up=3/4k  Dn=4/1k  (A)P", 65) + "0 (Home)=Help");
    EXPECT_EQ(attribute_at(24, 2), 0x70);
    // 49 columns, the 17 of the door name, a blank and the five of 14:02 put this character in
    // column 73. 0xF0 is 0x70 with the blink bit 0x80 set.
    EXPECT_EQ(attribute_at(24, 73), 0xF0);  // the sysop-next character blinks
    EXPECT_EQ(cursor_col(), 1);             // the window's cursor is back where it was
    EXPECT_EQ(cursor_row(), WindowBottom);
    EXPECT_EQ(ScrollBottom, WindowBottom);
}

TEST_F(StatusLineTest, NodeNumberAndLongNamesKeepTheDoorNameInItsColumn) {
    PcboardDat.MultiNode = true;
    savestr(PcboardDat.NodeNumberText, "3");
    PcboardSys.set_text(pcbsys::ErrorCorrected, "-1");
    PcboardSys.set_u8(pcbsys::SysopNext, 'N');
    CallerName = "A VERY LONG CALLER NAME HERE X";  // 30 characters
    UserRecord.set_text(userrec::City, "A\nCITY\rWITH\aCONTROLS");
    draw_status_line(status_layout::Normal);
    const std::string row = screen_row(24);
    // The node and speed take 11 columns, the name 30 and the dash with its blanks 3, which leaves
    // 5 of the 49 for the city. Its line feed fills a cell like a letter.
    EXPECT_EQ(row.substr(0, 49), "3 (LocalE) A VERY LONG CALLER NAME HERE X - A\nCIT");
    EXPECT_EQ(row.substr(49), "TVN Register Door 14:02N14:25");
    EXPECT_EQ(attribute_at(24, 1), 0x0F);
    EXPECT_EQ(screen_row(25).substr(0, 5), "  (A)");  // no level: no caller figures
}

// Scan codes 71, 73, 81 and 59 are Home, PgUp, PgDn and F1. The six-letter password comes out as
// twelve asterisks, which give away neither its letters nor its length.
TEST_F(StatusLineTest, KeysChooseTheLayoutUntilTheNextKey) {
    UserRecord.set_text(userrec::DataPhone, "555-123-4567");
    UserRecord.set_text(userrec::HomePhone, "555-765-4321");
    UserRecord.set_text(userrec::ExpirationDate, "250101");
    UserRecord.set_text(userrec::Password, "SECRET");
    UserRecord.set_text(userrec::UserComment, "likes cats");
    UserRecord.set_text(userrec::SysopComment, "ok");
    const struct {
        std::uint8_t scan;
        std::string first;
        std::string second;
    } cases[] = {
        {71, "  Alt-  N=Next  X=Exit  F=File-Out  I=File-In  P=Prt-On   \x18\x19=+/-5min  v3.1",
         "  F3=Print   F4=Page   F5=Shell   F7=Alarm   F8=Logoff   F9=Display  F10=Chat"},
        {73, "       M.........1.........2.........3.........4.........5.........6.........",
         " Areas:"},
        {81, "  555-123-4567  /  555-765-4321   E/D: 250101  P/W: ************",
         "  C1: likes cats                       C2: ok"},
        {59, " (Local) JOHN DOE - SPRINGFIELD, XY", ""},
    };
    for (const auto& c : cases) {
        sysop_key(c.scan);
        EXPECT_EQ(screen_row(24).substr(0, c.first.size()), c.first) << int(c.scan);
        // An empty second text means that row 25 is not compared, not that it must be blank.
        if (!c.second.empty()) {
            EXPECT_EQ(screen_row(25), c.second) << int(c.scan);
        }
        EXPECT_EQ(pc::screen_cell(23, 79).character, ' ') << "column 80 stays untouched";
    }
}

TEST_F(StatusLineTest, PendingScanCodeIsReadAndDispatched) {
    pc::push_key({0, 71});
    // An extended key arrives as character 0 with a scan code. read_local_key returns the 0 and
    // read_sysop_key then acts on the scan code, so the order of the two calls matters.
    ASSERT_EQ(read_local_key(), 0);
    read_sysop_key();
    EXPECT_EQ(screen_row(24).substr(0, 6), "  Alt-");
    EXPECT_FALSE(local_key_pressed());
}

TEST_F(StatusLineTest, DisplaySwitchedOffBlanksTheScreen) {
    window_write("caller text");
    PcboardSys.set_text(pcbsys::Display, " 0");
    draw_status_line(status_layout::Normal);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen_row(row), "") << row;
    EXPECT_EQ(cursor_col(), 1);
    EXPECT_EQ(cursor_row(), 1);
}

// Drawing is all a redraw does: a line without carrier is for the watch over the call.
TEST_F(StatusLineTest, ARedrawDoesNotWaitOutTheCarrierGrace) {
    LocalSession = false;  // a line without carrier: no port is wired
    const std::int32_t start = millis_since_midnight();
    draw_status_line(status_layout::Normal);
    EXPECT_LT(millis_since_midnight() - start, 2000);
    EXPECT_FALSE(CallOver);
}

TEST_F(StatusLineTest, RemovalClearsBothRows) {
    status_line_init();
    status_line_remove();
    EXPECT_FALSE(StatusLineShown);
    EXPECT_EQ(screen_row(24), "");
    EXPECT_EQ(screen_row(25), "");
    EXPECT_EQ(cursor_row(), WindowBottom);
    // The two rows go back to the scrolling area, which status_line_init had ended at
    // WindowBottom.
    EXPECT_EQ(ScrollBottom, WindowBottom + 2);
}

TEST_F(StatusLineTest, ActivityRedrawsOnlyWhenItChanges) {
    draw_status_line(status_layout::Help);
    // The code is already 0, so nothing is drawn and the help layout stays.
    set_activity('0');
    EXPECT_EQ(screen_row(24).substr(0, 6), "  Alt-");
    set_activity('7');
    // In the help layout this column holds the a of F9=Display, so a 7 here shows that the normal
    // layout was drawn.
    EXPECT_EQ(screen_row(25).substr(65, 1), "7");
}

TEST_F(StatusLineTest, CancelOutputStopsOutput) {
    TypeAhead = "abc";
    LineCount = 3;
    cancel_output();
    EXPECT_TRUE(TypeAhead.empty());
    EXPECT_EQ(LineCount, 2000);
}

}  // namespace
