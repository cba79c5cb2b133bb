#include "io/output_path.h"

#include <string>

#include "support/timing.h"
#include "tests/io/io_fixture.h"

namespace {

class OutputPathTest : public IoTest {
  protected:
    // Every text displayed from here on also goes to CAPTURE.OUT; captured() ends it. With
    // CAP=ON the file shows each text of more than two characters as a line of its own.
    void start_capture() {
        assign_text(CaptureFile, "CAPTURE.OUT");
        ASSERT_EQ(rewrite_text(CaptureFile), 0);
        CaptureOpen = true;
    }
    std::string captured() {
        EXPECT_EQ(close_text(CaptureFile), 0);
        CaptureOpen = false;
        return get("CAPTURE.OUT");
    }
};

TEST_F(OutputPathTest, ATextIsCutTo240Characters) {
    start_capture();
    display(std::string(300, 'x'));
    EXPECT_EQ(captured(), std::string(240, 'x'));
    EXPECT_EQ(CurrentLine.size(), 240u);
}

TEST_F(OutputPathTest, TheEmptyTextHandlesOneLocalKeyAndWritesNothing) {
    type("ab");
    display("");
    EXPECT_EQ(TypeAhead, "a");
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(row(1), std::string(80, ' '));
}

TEST_F(OutputPathTest, APendingStopShowsTheNoticeFirst) {
    LineCount = 9000;
    display("abc");
    EXPECT_EQ(printed(), "^K\r\nabc");
    EXPECT_EQ(LineCount, 2001);
}

TEST_F(OutputPathTest, LocalKeysDuringOutput) {
    type("q");
    display("x");
    EXPECT_EQ(TypeAhead, "q");
    EXPECT_EQ(get_key(), 'q');

    TypeAhead = "pending";
    type("\x0b");  // Ctrl-K
    display("x");
    EXPECT_TRUE(TypeAhead.empty());
    EXPECT_EQ(LineCount, 9000);

    // An extended key goes to the sysop key handler with its scan code and adds nothing to
    // TypeAhead.
    press_extended(61);
    display("x");
    EXPECT_EQ(Up.sysop_keys, 1);
    EXPECT_EQ(Up.last_scan, 61);
    EXPECT_TRUE(TypeAhead.empty());

    TypeAhead = std::string(128, 'k');
    type("z");
    display("x");
    EXPECT_EQ(TypeAhead.size(), 128u);  // no room: the key is dropped
}

TEST_F(OutputPathTest, TheCaptureFileTakesMarkedLinesOnlyWithCapOn) {
    struct Case {
        std::optional<std::string> cap;
        std::string expected;
    };
    const Case cases[] = {{"ON", "ab@@abcde\r\n"}, {std::nullopt, "ababcde"}, {"on", "ababcde"}};
    for (const Case& c : cases) {
        ScopedEnv cap("CAP", c.cap);
        start_capture();
        display("ab");
        display("abcde");
        EXPECT_EQ(captured(), c.expected);
    }
}

TEST_F(OutputPathTest, AFailedCaptureWriteIsAFatalError) {
    assign_text(CaptureFile, "CAPTURE.OUT");
    CaptureOpen = true;  // but never opened
    EXPECT_THROW(display("abc"), pc::ProgramExit);
    EXPECT_EQ(pc::recorded_runtime_error().number, io_result::FileNotOpen);
    EXPECT_FALSE(CaptureOpen);  // so that the fatal path does not write it again
}

TEST_F(OutputPathTest, ABellWithTheCallerAlarmOffStaysOffTheLocalConsole) {
    struct Recorder final : pc::ConsoleDevice {
        std::string written;
        void write(const std::uint8_t* b, std::size_t n) override {
            written.append(reinterpret_cast<const char*>(b), n);
        }
        std::size_t read(std::uint8_t*, std::size_t) override { return 0; }
    } console;
    pc::set_console_device(&console);
    FastConsole = false;  // so that every local write passes the recorder
    PcboardSys.set_text(pcbsys::CallerAlarm, " 0");
    beep();
    display("\ahi");
    EXPECT_EQ(printed(), "\a\ahi");
    EXPECT_EQ(console.written, "hi");
    PcboardSys.set_text(pcbsys::CallerAlarm, "-1");
    beep();
    EXPECT_EQ(console.written, "hi\a");
}

TEST_F(OutputPathTest, NearTheWindowBottomATextIsSplitAtTheMargin) {
    ScopedEnv cap("CAP", "ON");  // each piece handed on shows as a line of the capture
    start_capture();
    bios_goto(70, 22);
    display("0123456789ABCDEFGHIJ");
    EXPECT_EQ(captured(), "@@0123456789\r\nA@@BCDEFGHIJ\r\n");
    EXPECT_EQ(row(22).substr(69), "0123456789A");
    EXPECT_EQ(row_start(23, 10), "BCDEFGHIJ ");

    start_capture();
    bios_goto(70, 10);
    display("0123456789ABCDEFGHIJ");
    EXPECT_EQ(captured(), "@@0123456789ABCDEFGHIJ\r\n");
    EXPECT_EQ(row(10).substr(69), "0123456789A");
    EXPECT_EQ(row_start(11, 10), "BCDEFGHIJ ");  // wrapped by the console
}

TEST_F(OutputPathTest, ALeadingLineFeedShowsOnlyAsALineFeedLocally) {
    bios_goto(5, 3);
    display("\nabc");
    EXPECT_EQ(printed(), "\nabc");
    EXPECT_EQ(cursor_row(), 4);
    EXPECT_EQ(cursor_col(), 5);
    EXPECT_EQ(row(4), std::string(80, ' '));
}

TEST_F(OutputPathTest, FromTheStatusRowsOutputReturnsIntoTheWindow) {
    set_scroll_bottom(WindowBottom);
    StatusLineShown = true;
    bios_goto(1, 24);
    window_write("status one");
    bios_goto(1, 23);
    window_write("last window row");
    // The cursor stands on a status row when output starts. The window scrolls up one row to make
    // room, 23 to 22, and hello lands on row 23 without disturbing row 24.
    bios_goto(1, 24);
    display("hello");
    EXPECT_EQ(row_start(22, 15), "last window row");
    EXPECT_EQ(row_start(23, 5), "hello");
    EXPECT_EQ(row_start(24, 10), "status one");
}

TEST_F(OutputPathTest, TheLocalScreenFollowsTheDisplaySwitch) {
    PcboardSys.set_text(pcbsys::Display, " 0");
    display("unseen");
    EXPECT_EQ(row(1), std::string(80, ' '));
    EXPECT_EQ(printed(), "unseen");
    EXPECT_TRUE(CurrentLine.empty());
}

TEST_F(OutputPathTest, CurrentLineIsWhatTheLocalLineHoldsSinceTheLastReturn) {
    display("abc");
    display("def");
    EXPECT_EQ(CurrentLine, "abcdef");
    newline();
    EXPECT_TRUE(CurrentLine.empty());
    EXPECT_EQ(LineCount, 1);
    EXPECT_EQ(Up.line_ends, 1);
    display("\rxyz");
    EXPECT_TRUE(CurrentLine.empty());
}

TEST_F(OutputPathTest, EraseLineWipesThePromptLine) {
    CurrentLine = std::string(30, 'c');
    erase_line(5);
    EXPECT_EQ(printed(), "\n\r" + std::string(35, ' ') + "\r");  // LF to the printer first

    forget_printed();
    AnsiCaller = true;
    erase_line(5);
    EXPECT_EQ(printed(), "\n\r\x1b[K\x1b[0m");
}

TEST_F(OutputPathTest, SmallOperations) {
    display_spaces(3);
    display_space();
    display_spaces(0);
    display_line("line");
    Hooks.on_macro_text = [](LString<255>& t) { t = t.view() == "@X@" ? "expanded" : "?"; };
    display_macro_line("@X@");
    EXPECT_EQ(printed(), "    line\r\nexpanded\r\n");
    EXPECT_EQ(LineCount, 2);
}

TEST_F(OutputPathTest, RedrawPromptShowsThePromptAgain) {
    PromptPrefix = "Name? ";
    TypeAhead = "xyz";
    LineCount = 2000;
    redraw_prompt();
    EXPECT_EQ(printed(), "\rName? ");
    EXPECT_TRUE(TypeAhead.empty());
    EXPECT_EQ(LineCount, 1);
}

}  // namespace
