#include "services/caller_log.h"

#include <stdlib.h>
#include <sys/wait.h>

#include "platform/host/host_log.h"
#include "platform/machine/clock.h"
#include "platform/machine/printer.h"
#include "services_fixture.h"
#include "support/repeated_reports.h"
#include "support/saved_text.h"
#include "tests/platform/host/captured_stderr.h"

namespace {

class CallerLogTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        savestr(PcboardDat.CallerLogName, "CALLER.LOG");
    }
    void TearDown() override {
        unsetenv("PC_LPT1");
        pc::reset_printers();
        ServicesTest::TearDown();
    }
    static std::string line62(const std::string& text) {
        std::string line = text.substr(0, 62);
        line.resize(62, ' ');
        return line + "\r\n";
    }
    // A log whose name is a link into a directory that has gone: the open finds no file,
    // and making one fails at every line.
    void log_cannot_be_made() {
        std::filesystem::create_symlink(path("GONE") / "CALLER.LOG", path("CALLER.LOG"));
    }
    static constexpr const char* CreateReport =
        " DOS error [FILE NOT FOUND] on file [CALLER.LOG] during [CREAT]";
};

TEST_F(CallerLogTest, LinesAreSixtyTwoColumnsWithMacrosExpanded) {
    CallerName = "JANE ROE";
    write_log_line(std::string(70, 'x'));
    write_log_line("abc");
    write_log_line("$NAME$ Off");
    EXPECT_EQ(file_text("CALLER.LOG"),
              line62(std::string(70, 'x')) + line62("abc") + line62("JANE ROE Off"));
}

TEST_F(CallerLogTest, LineIsCutToItsFirst128CharactersBeforeExpansion) {
    CallerName = "JANE ROE";
    // The code starts at column 127: the cut leaves "$N", which is no code.
    write_log_line(std::string(126, ' ') + "$NAME$");
    // 6 + 130 characters are cut to 128, which leaves the code and 122 of the y. Expanded, the
    // name takes 8 columns, so 54 y fill the line up to 62.
    write_log_line("$NAME$" + std::string(130, 'y'));
    EXPECT_EQ(file_text("CALLER.LOG"), line62("") + line62("JANE ROE" + std::string(54, 'y')));
}

// An old Ctrl-Z marks the end of a DOS text file. The new line takes its place, for a reader that
// stops at the mark would miss whatever came after it.
TEST_F(CallerLogTest, AppendsOverATrailingCtrlZ) {
    write_file("CALLER.LOG", line62("old") + "\x1a");
    write_log_line("new");
    EXPECT_EQ(file_text("CALLER.LOG"), line62("old") + line62("new"));
}

TEST_F(CallerLogTest, NoLogNameWritesNoFile) {
    free_saved_text(PcboardDat.CallerLogName);
    write_log_line("anything");
    EXPECT_FALSE(std::filesystem::exists(path("CALLER.LOG")));
}

TEST_F(CallerLogTest, UnwritableLogIsPassedOverSilently) {
    // The directory does not exist, so the log cannot be opened. The test passes by getting
    // through the call.
    savestr(PcboardDat.CallerLogName, "NODIR\\CALLER.LOG");
    write_log_line("lost");
    SUCCEED();
}

// Once in a call, on the screen and for the host, with the count at the end.
TEST_F(CallerLogTest, ALogThatCannotBeMadeIsReportedOnceAndCountedAtTheEnd) {
    pc::set_host_log_name("regdoor");
    log_cannot_be_made();
    CapturedStderr standard_error;
    for (int i = 0; i < 3; ++i) write_log_line("lost");
    EXPECT_EQ(screen_row(1), CreateReport);
    EXPECT_EQ(screen_row(2), "");
    show_report_counts();
    EXPECT_EQ(screen_row(2), std::string(CreateReport) + " (3 times)");
    EXPECT_EQ(standard_error.written(), "regdoor:" + std::string(CreateReport) + " (" +
                                            path("CALLER.LOG").string() +
                                            ": No such file or directory)\n"
                                            "regdoor:" +
                                            CreateReport + " (3 times)\n");
}

// The count comes before the new failure; each try of an open is shown, as it waits.
TEST_F(CallerLogTest, AChangedFailureOfTheLogShowsTheCountFirst) {
    step_clock(std::chrono::milliseconds(500));  // through the open's retries quickly
    log_cannot_be_made();
    write_log_line("lost");
    write_log_line("lost");
    std::filesystem::remove(path("CALLER.LOG"));
    std::filesystem::create_directory(path("CALLER.LOG"));
    write_log_line("lost");
    write_log_line("lost");  // given up on: no more tries, no more reports
    show_report_counts();
    EXPECT_EQ(screen_row(1), CreateReport);
    EXPECT_EQ(screen_row(2), std::string(CreateReport) + " (2 times)");
    for (int row = 3; row <= 7; ++row)
        EXPECT_EQ(screen_row(row), " DOS error [ACCESS DENIED] on file [CALLER.LOG] during [OPEN]");
    EXPECT_EQ(screen_row(8), "");
}

TEST_F(CallerLogTest, ALogNameDosCouldNotHoldMakesNoFile) {
    // A PCBOARD.DAT line read as Ctrl-Z names the log Ctrl-Z; a multi-node board adds the
    // node after it.
    step_clock(std::chrono::milliseconds(500));  // through the open's retries quickly
    for (const char* name : {"\x1A"
                             "1",
                             "CALL\x01.LOG", "CALLERLOG.TXT"}) {
        savestr(PcboardDat.CallerLogName, name);
        write_log_line("lost");
    }
    EXPECT_TRUE(std::filesystem::is_empty(path("")));
}

// The flag decides whether the caller sees the event; the log gets both, indented by six spaces.
// The colour code comes out because AnsiCaller is set.
TEST_F(CallerLogTest, EventIsShownInWhiteAndLoggedIndented) {
    AnsiCaller = true;
    start_capture();
    log_event("Time Limit Exceeded!", true);
    log_event("an answer", false);
    EXPECT_EQ(captured(), "\x1b[1;37mTime Limit Exceeded!\r\n");
    EXPECT_EQ(file_text("CALLER.LOG"),
              line62("      Time Limit Exceeded!") + line62("      an answer"));
}

// The switch is off for the first line, on for the second, and on without a log for the third.
// Printing thus depends on the switch and not on the log, and the printed text is not padded to 62
// columns.
TEST_F(CallerLogTest, LinesArePrintedWhileThePrinterSwitchIsOn) {
    setenv("PC_LPT1", path("LPT1.OUT").c_str(), 1);
    PcboardDat.PrinterPort = 1;
    write_log_line("unprinted");
    PcboardSys.set_text(pcbsys::Printer, "-1");
    write_log_line("printed");
    free_saved_text(PcboardDat.CallerLogName);
    write_log_line("only printed");
    EXPECT_EQ(file_text("LPT1.OUT"), "printed\r\nonly printed\r\n");
    EXPECT_EQ(PcboardSys.text(pcbsys::Printer), "-1");
}

// After a time-out the switch is stored as off, so later lines do not wait for the printer again.
// The log line is written all the same.
TEST_F(CallerLogTest, PrinterTimeOutSwitchesPrintingOff) {
    PcboardDat.PrinterPort = 1;  // PC_LPT1 unset: the printer times out
    PcboardSys.set_text(pcbsys::Printer, "-1");
    PrinterEcho = true;
    write_log_line("line");
    EXPECT_EQ(PcboardSys.text(pcbsys::Printer), " 0");
    EXPECT_FALSE(PrinterEcho);
    EXPECT_EQ(file_text("CALLER.LOG"), line62("line"));
}

TEST_F(CallerLogTest, NodesLoggingAtOnceKeepEveryLine) {
    constexpr int Nodes = 4;
    constexpr int Lines = 200;
    for (int node = 0; node < Nodes; ++node) {
        // Each child has its own copy of the program's memory and shares just the file, as
        // separate nodes do.
        if (fork() == 0) {
            // Nodes wait for the lock in real time: on the test clock, which moves on at
            // every reading, the wait would give up while another node holds the lock.
            pc::set_clock_source(nullptr);
            for (int i = 0; i < Lines; ++i)
                write_log_line("node " + std::to_string(node) + " line " + std::to_string(i));
            // Leaves without returning into gtest; otherwise each child would run the checks
            // below, the teardown and the tests that follow.
            _exit(0);
        }
    }
    // One wait for each child: the log is complete only when the last has ended.
    for (int node = 0; node < Nodes; ++node) wait(nullptr);
    const std::string log = file_text("CALLER.LOG");
    // Each line reaches the file in one write at the end: none interleaves, none is lost.
    ASSERT_EQ(log.size(), 64u * Nodes * Lines);
    // Lines have a fixed size, so a torn or mixed line would shift the boundaries and fail at the
    // next step of 64.
    for (std::size_t at = 0; at < log.size(); at += 64) {
        const std::string line = log.substr(at, 64);
        EXPECT_EQ(line.substr(62), "\r\n");
        EXPECT_EQ(line.rfind("node ", 0), 0u) << line;
    }
}

}  // namespace
