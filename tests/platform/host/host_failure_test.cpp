// The host side of a failed DOS call, as messages to a sysop give it: the host path behind
// the name and the host's reason, or the variable an unmapped drive needs.
#include "platform/host/host_failure.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_files.h"
#include "tests/platform/dos/file_size_limit.h"
#include "tests/platform/dos/host_dir.h"
#include "tests/platform/host/scoped_env.h"

namespace {

// Checks the text that explains a failed DOS file call in host terms: the host path with the
// system's reason, or the variable that would map the drive. Each test makes calls on D:, which
// stands for Board, and then asks by DOS name. Only the latest recorded call can be explained, so
// the question has to come before a call on another name.
class HostFailure : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.make_dir("Board/Sub");
        dir.write("Board/FILE.DAT", "x");
    }
    HostDir dir;
    // Built from dir, so dir must be declared above it: members are initialised in order of
    // declaration.
    ScopedEnv drive_d{"PC_DRIVE_D", dir.at("Board")};
    ScopedEnv drive_q{"PC_DRIVE_Q", std::nullopt};
};

TEST_F(HostFailure, AFailedOpenNamesTheHostPathAndReason) {
    struct Case {
        const char* name;
        std::string expected;
    };
    // The path stops at the component that failed: D:\NODIR\X.DAT names Board/NODIR, not the file
    // below it. Parts that exist appear in the host's spelling, so SUB comes out as Sub.
    const Case cases[] = {
        {"Q:\\PCB\\PCBOARD.SYS", "drive Q: is not mapped: set PC_DRIVE_Q"},
        {"D:\\NODIR\\X.DAT", dir.at("Board/NODIR") + ": No such file or directory"},
        {"D:\\FILE.DAT\\X.DAT", dir.at("Board/FILE.DAT") + ": Not a directory"},
        {"D:\\ABSENT.DAT", dir.at("Board/ABSENT.DAT") + ": No such file or directory"},
        {"D:\\SUB", dir.at("Board/Sub") + ": Is a directory"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(pc::dos_open(c.name, pc::open_mode::Read).failed) << c.name;
        EXPECT_EQ(pc::host_failure(c.name), c.expected) << c.name;
    }
}

TEST_F(HostFailure, OnlyTheLastCallsNameAndOnlyAFailureHaveOne) {
    EXPECT_TRUE(pc::dos_open("D:\\ABSENT.DAT", pc::open_mode::Read).failed);
    // A call that succeeds replaces the record as well, so the earlier failure can no longer be
    // asked for.
    const pc::DosResult opened = pc::dos_open("D:\\FILE.DAT", pc::open_mode::Read);
    ASSERT_FALSE(opened.failed);
    pc::dos_close(opened.ax);
    EXPECT_EQ(pc::host_failure("D:\\ABSENT.DAT"), "") << "another name came since";
    EXPECT_EQ(pc::host_failure("D:\\FILE.DAT"), "") << "that call went well";
    EXPECT_EQ(pc::last_host_call_name(), "D:\\FILE.DAT");
    EXPECT_EQ(pc::last_host_call_path(), dir.at("Board/FILE.DAT"));
}

TEST_F(HostFailure, AFailedWriteOnAHandleNamesItsOwnFile) {
    const pc::DosResult log = pc::dos_open("D:\\FILE.DAT", pc::open_mode::ReadWrite);
    ASSERT_FALSE(log.failed);
    // Moves the record to another name, so the write below has to find its file's name from the
    // handle alone.
    EXPECT_TRUE(pc::dos_open("D:\\ABSENT.DAT", pc::open_mode::Read).failed);  // another name
    {
        const FileSizeLimit full_disk(1);
        // Writing starts at the head of the file, so with room for one byte only the "a" is taken.
        // The host's reason is kept all the same, as the check after this block shows.
        EXPECT_EQ(pc::dos_write(log.ax, "abc", 3).ax, 1);  // a short count, no DOS error
    }
    EXPECT_EQ(pc::last_host_call_name(), "D:\\FILE.DAT");
    EXPECT_EQ(pc::host_failure("D:\\FILE.DAT"), dir.at("Board/FILE.DAT") + ": File too large");
    pc::dos_close(log.ax);
}

TEST_F(HostFailure, ARuntimeErrorNamesItsFileUnlessItIsTheProgramsOwnFault) {
    EXPECT_TRUE(pc::dos_open("D:\\ABSENT.DAT", pc::open_mode::Read).failed);
    const std::string failure = dir.at("Board/ABSENT.DAT") + ": No such file or directory";
    // The detail is the DOS name, a colon and the host failure. A name that is not the last call's
    // stands alone, as OTHER.DAT does below.
    EXPECT_EQ(pc::runtime_error_detail(2, "D:\\ABSENT.DAT"), "D:\\ABSENT.DAT: " + failure);
    EXPECT_EQ(pc::runtime_error_detail(100, "OTHER.DAT"), "OTHER.DAT");
    // Error 203 yields nothing although the name still has a failure on record: the number decides
    // before the name does.
    EXPECT_EQ(pc::runtime_error_detail(203, "D:\\ABSENT.DAT"), "");
    EXPECT_EQ(pc::runtime_error_detail(2, ""), "");
}

}  // namespace
