/*
 * Sends scan codes to sysop_key and checks what each one changes: switches in PcboardSys, rows 24
 * and 25 of the local screen, the log, the type-ahead text and the call itself. The fixture gives
 * the switches known values first, because the expected rows are compared character by character.
 * Some tests press a key twice, to show that the second press undoes the first or leaves part of
 * it in place.
 */
#include "services/sysop_keys.h"

#include <cstdio>

#include "services/display_files.h"
#include "services_fixture.h"
#include "support/dos_memory.h"
#include "support/saved_text.h"

namespace {

class SysopKeysTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        savestr(PcboardDat.CallerLogName, "CALLER");
        // Both start off so that the brackets on row 25 hold just the letters a test turns on;
        // "(P)" and "()" below depend on it.
        for (Field f : {pcbsys::PageBell, pcbsys::CallerAlarm}) PcboardSys.set_text(f, " 0");
        PcboardSys.set_u8(pcbsys::SysopNext, ' ');
        // Starts at 'Y' so that the change to 'N' made by Alt-P can be seen.
        PcboardSys.set_u8(pcbsys::Graphics, 'Y');
        // An hour from noon, so that no key runs out of time.
        PcboardSys.set_i16(pcbsys::LogonMinute, 12 * 60);
        PcboardSys.set_i16(pcbsys::TimeLimit, 60);
    }
    static std::string log_line(const std::string& text) {
        std::string line = "      " + text;
        line.resize(62, ' ');
        return line + "\r\n";
    }
};

TEST_F(SysopKeysTest, FunctionKeysToggleTheirSwitchAndTheStatusLineShowsIt) {
    const struct {
        std::uint8_t scan;
        Field field;
        char letter;  // in the "(PBA)" group of the normal layout; 0: none shown
    } cases[] = {{61, pcbsys::Printer, 'P'},
                 {62, pcbsys::PageBell, 'B'},
                 {65, pcbsys::CallerAlarm, 'A'},
                 {67, pcbsys::Display, 0}};
    for (const auto& c : cases) {
        // Taken before the first press, so the check holds whichever way the switch stood: "-1"
        // must become " 0", and other text "-1".
        const std::string first(PcboardSys.text(c.field));
        sysop_key(c.scan);
        EXPECT_EQ(PcboardSys.text(c.field), first == "-1" ? " 0" : "-1") << int(c.scan);
        if (c.letter) {
            EXPECT_NE(screen_row(25).find(c.letter), std::string::npos) << int(c.scan);
        }
        sysop_key(c.scan);
        EXPECT_EQ(PcboardSys.text(c.field), first) << int(c.scan);
    }
    // Only the first character counts: anything but "-" is off.
    PcboardSys.set_text(pcbsys::Printer, "X1");
    sysop_key(61);
    EXPECT_EQ(PcboardSys.text(pcbsys::Printer), "-1");
    // With B and A off, 5 characters and 60 blanks put the 0 at index 65.
    EXPECT_EQ(screen_row(25), "  (P)" + std::string(60, ' ') + "0 (Home)=Help");
}

TEST_F(SysopKeysTest, AltNAndAltXSetTheSysopNextCharacter) {
    // The same key twice clears the character, while the other key replaces it at once: 'N' then
    // Alt-X gives 'X', with no blank between.
    const struct {
        std::uint8_t scan;
        char before;
        char after;
    } cases[] = {{49, ' ', 'N'}, {49, 'N', ' '}, {49, 'X', 'N'},
                 {45, ' ', 'X'}, {45, 'X', ' '}, {45, 'N', 'X'}};
    for (const auto& c : cases) {
        PcboardSys.set_u8(pcbsys::SysopNext, static_cast<std::uint8_t>(c.before));
        sysop_key(c.scan);
        EXPECT_EQ(PcboardSys.u8(pcbsys::SysopNext), c.after) << int(c.scan) << c.before;
        EXPECT_EQ(screen_row(24)[72], c.after);  // blinking, before the time of day
    }
}

TEST_F(SysopKeysTest, AltPEchoesToThePrinterAndTheCallerLosesAnsiForGood) {
    AnsiCaller = true;
    sysop_key(25);
    EXPECT_TRUE(PrinterEcho);
    EXPECT_FALSE(AnsiCaller);
    EXPECT_EQ(PcboardSys.u8(pcbsys::Graphics), 'N');
    // This P stands after the brackets and means the echo; the Printer switch shows its P inside
    // them.
    EXPECT_EQ(screen_row(25).substr(0, 6), "  ()P ");
    sysop_key(25);
    EXPECT_FALSE(PrinterEcho);
    // The second press ends the echo but does not give ANSI back, in the flag or in PcboardSys.
    EXPECT_FALSE(AnsiCaller);
    EXPECT_EQ(PcboardSys.u8(pcbsys::Graphics), 'N');
}

TEST_F(SysopKeysTest, AltFOpensAndClosesTheCaptureFile) {
    CaptureName = "CAPTURE.TXT";
    sysop_key(33);
    ASSERT_TRUE(CaptureOpen);
    EXPECT_EQ(screen_row(25).substr(0, 6), "  ()F ");
    // Output shown while the file is open goes into it. The second press closes the file before
    // its contents are compared.
    display("kept");
    sysop_key(33);
    EXPECT_FALSE(CaptureOpen);
    EXPECT_EQ(file_text("CAPTURE.TXT"), "kept");
    CaptureName = "NODIR\\CAPTURE.TXT";  // cannot be made: no F shown
    sysop_key(33);
    EXPECT_FALSE(CaptureOpen);
    EXPECT_EQ(screen_row(25).substr(0, 5), "  () ");
}

TEST_F(SysopKeysTest, UpAndDownGiveAndTakeFiveMinutes) {
    PcboardSys.set_i16(pcbsys::CreditMinutes, 0);
    sysop_key(72);
    sysop_key(72);
    EXPECT_EQ(PcboardSys.i16(pcbsys::CreditMinutes), 10);
    sysop_key(80);
    EXPECT_EQ(PcboardSys.i16(pcbsys::CreditMinutes), 5);
}

TEST_F(SysopKeysTest, ShiftFunctionKeysTypeTheSysopMacros) {
    // Scan codes 84 to 93 select macros 0 to 9, so 86 takes index 2, "macro 3". A carriage return
    // is added, and a new macro replaces the waiting text instead of joining it.
    for (int i = 0; i < 10; ++i)
        savestr(PcboardDat.SysopMacros[i], "macro " + std::to_string(i + 1));
    sysop_key(86);  // Shift-F3
    EXPECT_EQ(TypeAhead, "macro 3\r");
    sysop_key(93);  // Shift-F10
    EXPECT_EQ(TypeAhead, "macro 10\r");
    savestr(PcboardDat.SysopMacros[0], std::string(200, 'm'));
    sysop_key(84);
    EXPECT_EQ(TypeAhead, std::string(128, 'm'));  // cut, the carriage return with it
}

TEST_F(SysopKeysTest, KeysWithoutAnActionChangeNothing) {
    const auto sys_before = PcboardSys.bytes;
    // Some of these codes border on handled ones: 60 lies just below the switches, 83 and 94 on
    // either side of the macros.
    for (int scan : {0, 59, 60, 64, 70, 82, 83, 94, 103, 113, 255}) {
        // The whole of PcboardSys is compared, so a change to a field this test does not name
        // would show too.
        sysop_key(static_cast<std::uint8_t>(scan));
        EXPECT_EQ(PcboardSys.bytes, sys_before) << scan;
        EXPECT_TRUE(TypeAhead.empty()) << scan;
        EXPECT_FALSE(CallOver) << scan;
        EXPECT_NE(LineCount, 2000) << scan;
    }
}

TEST_F(SysopKeysTest, F8LogsTheDisconnectShowsVeldumpAndEndsTheCall) {
    write_file("VELDUMP", "Goodbye from the sysop.\r\n");
    start_capture();
    sysop_key(66);
    EXPECT_TRUE(CallOver);
    EXPECT_EQ(captured(), "Goodbye from the sysop.\r\n");
    EXPECT_EQ(file_text("CALLER"), log_line("Automatic Disconnect Completed!"));
}

TEST_F(SysopKeysTest, F8DuringADisplayFileStopsIt) {
    write_file("LONG", "line one\r\nline two\r\nline three\r\n");
    // The sysop presses F8 while the first line is on its way out.
    pc::push_key({0, 66});
    start_capture();
    show_file("LONG");
    EXPECT_TRUE(CallOver);
    const std::string out = captured();
    // Just the third line is ruled out; whether the second still goes out is left open.
    EXPECT_EQ(out.find("line three"), std::string::npos) << out;
    EXPECT_EQ(file_text("CALLER"), log_line("Automatic Disconnect Completed!"));
}

TEST_F(SysopKeysTest, AltBReportsMemoryOnTheLocalScreenOnly) {
    start_capture();
    // The report is written at the cursor, so this puts it at the start of row 5.
    bios_goto(1, 5);
    sysop_key(48);
    EXPECT_EQ(captured(), "");
    unsigned long block = 0, stack = 0, heap = 0;
    char more = 0;
    const std::string row = screen_row(5);
    // A result of 3 means that the three numbers were read and nothing follows the last one, since
    // %c would accept even a blank and make it 4.
    EXPECT_EQ(std::sscanf(row.c_str(), "[A%lu/B0/R0/T0/L0]%lu/%lu%c", &block, &stack, &heap, &more),
              3)
        << row;
    EXPECT_EQ(block, dos_largest_block());
}

}  // namespace
