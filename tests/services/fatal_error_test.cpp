/*
 * Follows errors down the fatal path: into the error file, onto the screen, into the caller's log
 * and out with exit code 99. Direct calls end in a thrown pc::ProgramExit, which the fixture turns
 * into a number; runtime errors need pc::run_program() and the installed hooks, because the exit
 * procedure takes part. The exit procedure and the recorded runtime error outlive a test, so the
 * fixture clears them on both sides.
 */
#include "services/fatal_error.h"

#include <cctype>

#include "platform/dos/program.h"
#include "platform/serial/memory_line.h"
#include "services_fixture.h"
#include "support/date_time.h"
#include "support/dos_file_calls.h"
#include "support/saved_text.h"
#include "tests/platform/dos/file_size_limit.h"

namespace {

class FatalErrorTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        pc::set_exit_proc(nullptr);
        pc::clear_runtime_error();
        savestr(PcboardDat.CallerLogName, "CALLER.LOG");
        DoorName = "TVN Register Door";
    }
    void TearDown() override {
        pc::set_exit_proc(nullptr);
        pc::clear_runtime_error();
        ServicesTest::TearDown();
    }
    // Runs the fatal path and answers the exit code it ended with.
    template <typename Body>
    int exit_code_of(Body body) {
        // The program's end arrives as an exception, which lets the test go on and look at the
        // files. A body that simply returns yields -1, so it cannot pass for an exit with 99.
        try {
            body();
        } catch (const pc::ProgramExit& exit) {
            return exit.code;
        }
        return -1;
    }
    static std::string header(const char* date, const char* time) {
        return std::string(date) + " " + time + " TVN Register Door 3.1 of 10-08-89\r\n";
    }
    static bool screen_shows(const std::string& text) {
        for (int row = 1; row <= pc::DefaultScreenRows; ++row)
            if (screen_row(row).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(FatalErrorTest, ErrorGoesToErrorFileConsoleAndLogThenExits99) {
    set_time(9, 7);
    start_capture();
    EXPECT_EQ(exit_code_of([] { fatal_error("Something broke"); }), 99);
    // An entry is two lines: the stamp with the door's name, then the message indented by one
    // blank.
    EXPECT_EQ(file_text("$door.err"), header("05-17-24", "09:07") + " Something broke\r\n");
    std::string logged = "      Something broke";
    logged.resize(62, ' ');
    EXPECT_EQ(file_text("CALLER.LOG"), logged + "\r\n");
    EXPECT_TRUE(screen_shows("05-17-24 09:07 TVN Register Door 3.1 of 10-08-89"));
    EXPECT_TRUE(screen_shows("(15 second delay) Press (Enter):"));
    // A local caller is not told; the capture file was closed on the way out.
    EXPECT_FALSE(CaptureOpen);
    EXPECT_EQ(file_text("CAP.OUT"), "\r\nSomething broke\r\n");
}

TEST_F(FatalErrorTest, RemoteCallerIsToldTheDoorReturns) {
    LocalSession = false;
    pc::plug_memory_line(1);  // a line with carrier
    PortNumber = 0;
    start_capture();
    EXPECT_EQ(exit_code_of([] { fatal_error("x"); }), 99);
    EXPECT_EQ(file_text("CAP.OUT"), "\r\nx\r\nFatal Error!  Returning to system...\r\n");
}

// Both under the door's name, though DoorName is another one during start-up.
TEST_F(FatalErrorTest, LaterErrorsAreAppended) {
    set_clock(2024, 5, 17, 23, 59);
    DoorName = "Veltra";
    EXPECT_EQ(exit_code_of([] { fatal_error("first"); }), 99);
    DoorName = "TVN Register Door";
    set_clock(2024, 5, 18, 0, 1);
    EXPECT_EQ(exit_code_of([] { fatal_error("second"); }), 99);
    EXPECT_EQ(file_text("$door.err"), header("05-17-24", "23:59") + " first\r\n" +
                                          header("05-18-24", "00:01") + " second\r\n");
}

TEST_F(FatalErrorTest, ReportedErrorsAndFailedOpensSayError) {
    // The message brings its own leading blank, hence the two blanks after the colon in the
    // expected text.
    EXPECT_EQ(exit_code_of([] { report_error(" Invalid command parameters"); }), 99);
    // cant_open() takes no name; it reports the file of the open that failed before it, so this
    // call has to come first.
    EXPECT_EQ(handle_open("PCBOARD.DAT", 0), -1);
    EXPECT_EQ(exit_code_of([] { cant_open(); }), 99);
    const std::string errors = file_text("$door.err");
    EXPECT_NE(errors.find("\r\n Error:  Invalid command parameters\r\n"), std::string::npos);
    EXPECT_NE(errors.find("\r\n Error: Can't open: PCBOARD.DAT\r\n"), std::string::npos);
}

TEST_F(FatalErrorTest, MissingErrorFileDirectoryStillShowsAndLogs) {
    // A directory of that name makes the open fail, and the failure must not stop the rest of the
    // report or start another one.
    std::filesystem::create_directory(path("$door.err"));  // cannot be opened as a file
    EXPECT_EQ(exit_code_of([] { fatal_error("still told"); }), 99);
    EXPECT_NE(file_text("CALLER.LOG").find("still told"), std::string::npos);
    EXPECT_TRUE(screen_shows("still told"));
}

TEST_F(FatalErrorTest, PauseLastsFifteenSecondsUnlessAKeyIsWaiting) {
    // At 10 ms per reading the full pause takes about 1500 readings and no real time.
    step_clock(std::chrono::milliseconds(10));
    std::int32_t start = millis_since_midnight();
    pause_for_key();
    EXPECT_GE(millis_since_midnight() - start, 15000);
    // The key is queued before the pause begins, so the pause should end within a few clock
    // readings.
    pc::push_key({'\r', 0x1C});
    start = millis_since_midnight();
    pause_for_key();
    EXPECT_LT(millis_since_midnight() - start, 100);
    EXPECT_TRUE(local_key_pressed());  // the key stays for whoever reads it
}

void end_with_runtime_error() {
    // Without the hooks the runtime error would not reach the fatal path.
    install_error_hooks();
    pc::runtime_error(200);
}

TEST_F(FatalErrorTest, RuntimeErrorTakesTheFatalPath) {
    char name[] = "regdoor";
    char* argv[] = {name, nullptr};
    // run_program() returns the exit code instead of throwing. It is 99 and not 200, because the
    // fatal path sets its own code.
    EXPECT_EQ(pc::run_program(1, argv, end_with_runtime_error), 99);
    const std::string errors = file_text("$door.err");
    // Skips the stamp line; what remains is the message line with its CR LF.
    const std::string second = errors.substr(errors.find("\r\n") + 2);
    // The address as segment:offset, four upper-case hexadecimal digits each.
    const std::string prefix = " Runtime error: 200 PC=";
    // Eleven characters follow the prefix: nine for the address, as in 4 + 1 + 4, and two for CR
    // LF.
    ASSERT_EQ(second.size(), prefix.size() + 11) << second;
    EXPECT_EQ(second.substr(0, prefix.size()), prefix);
    const std::string address = second.substr(prefix.size(), 9);
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (i == 4) {
            EXPECT_EQ(c, ':');
        } else {
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))
                << address;
        }
    }
    EXPECT_EQ(second.substr(prefix.size() + 9), "\r\n");
    // The error counts as handled once it is reported, so no record of it may remain.
    EXPECT_FALSE(pc::recorded_runtime_error().recorded);
}

void capture_onto_a_full_disk() {
    install_error_hooks();
    CaptureName = "CAP.OUT";
    open_capture();
    // The loop has no exit of its own; the failing capture write ends it by raising a runtime
    // error.
    for (;;) display_line(std::string(60, 'c'));
}

TEST_F(FatalErrorTest, AFailedCaptureWriteEndsAsAFailedWriteDoesWithoutWritingItAgain) {
    constexpr std::size_t DiskRoom = 300;
    char name[] = "regdoor";
    char* argv[] = {name, nullptr};
    int code = 0;
    {
        const FileSizeLimit full_disk(DiskRoom);  // through the fatal path too
        code = pc::run_program(1, argv, capture_onto_a_full_disk);
    }
    EXPECT_EQ(code, 99);
    const std::string errors = file_text("$door.err");
    // The first 23 characters are the text up to the address, which is left out because it may
    // vary.
    EXPECT_EQ(errors.substr(errors.find("\r\n") + 2, 23), " Runtime error: 101 PC=");
    EXPECT_FALSE(CaptureOpen);
    // What reached the disk before it was full, and nothing of the fatal path after it.
    const std::string captured = file_text("CAP.OUT");
    EXPECT_EQ(captured.size(), DiskRoom);
    // Had the fatal path written its message to the capture too, other characters would show up
    // here.
    EXPECT_EQ(captured.find_first_not_of("c\r\n"), std::string::npos);
}

// The exit procedure is a plain function that cannot capture anything, so it reports through this
// flag; the test clears it before the run.
bool PreviousRan = false;
void previous_exit() {
    PreviousRan = true;
}
void end_normally() {
    // The previous procedure must be set first, so that installing the hooks finds it and has
    // something to pass control on to.
    pc::set_exit_proc(previous_exit);
    install_error_hooks();
}

TEST_F(FatalErrorTest, NormalEndRunsThePreviousExitProcedure) {
    PreviousRan = false;
    char name[] = "regdoor";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(pc::run_program(1, argv, end_normally), 0);
    EXPECT_TRUE(PreviousRan);
    EXPECT_FALSE(std::filesystem::exists(path("$door.err")));
}

}  // namespace
