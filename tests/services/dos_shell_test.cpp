/*
 * Checks that the sysop's trip to the shell runs the program named by ComSpec, returns to the
 * start directory and reports both ends of the trip. One test goes in through the sysop key, the
 * other calls dos_shell() directly.
 */
#include "services/dos_shell.h"

#include <sys/stat.h>

#include "platform/host/environment.h"
#include "services/sysop_keys.h"
#include "services_fixture.h"
#include "support/saved_text.h"

namespace {

class DosShellTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        DoorName = "TVN Register Door";
        StartDir = pc::current_directory();
        // The whole name: the shell may be started from another directory.
        savestr(PcboardDat.CallerLogName, std::string(StartDir.view()) + "\\CALLER");
        // The clock moves just 10 ms per reading, so both log entries still carry 12:00.
        set_time(12, 0);
    }
    static std::string log_line(const std::string& text) {
        std::string line = "      " + text;
        line.resize(62, ' ');
        return line + "\r\n";
    }
    void expect_both_log_lines() {
        EXPECT_EQ(file_text("CALLER"), log_line("Sysop exited to DOS at 12:00") +
                                           log_line("Sysop back from DOS at 12:00"));
        EXPECT_EQ(screen_row(3), "Sysop back from DOS at 12:00");
        EXPECT_EQ(LineCount, 2000);  // output in progress stops, the prompt is redrawn
    }
};

TEST_F(DosShellTest, RunsComspecAndComesBackToTheStartDirectory) {
    std::filesystem::create_directory(path("WORK"));
    // The script writes to a relative name, so the place of RAN as well as its content shows the
    // directory it ran in.
    write_file("shell", "#!/bin/sh\npwd > RAN\n");
    chmod(path("shell").c_str(), 0755);
    ComSpec = path("shell").string();
    ASSERT_EQ(pc::change_directory("WORK"), 0);
    sysop_key(63);
    EXPECT_EQ(file_text("WORK/RAN"), path("WORK").string() + "\n");  // where the sysop was
    EXPECT_EQ(pc::current_directory(), StartDir.view());
    expect_both_log_lines();
}

TEST_F(DosShellTest, WithoutAProgramToRunItReturnsAtOnce) {
    // The log must show the exit and the return even when no program starts.
    for (std::string comspec : {"", "/no/such/shell", "C:\\COMMAND.COM"}) {
        std::filesystem::remove(path("CALLER"));
        ComSpec = comspec;
        dos_shell();
        expect_both_log_lines();
    }
}

}  // namespace
