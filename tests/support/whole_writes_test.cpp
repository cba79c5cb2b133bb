/*
 * Checks that writes to shared files take effect whole or leave the old contents behind.
 * handle_write_whole replaces a record through an open handle, while write_file_whole replaces a
 * small file by name. FileSizeLimit makes writes fail partway, and the directory is then compared
 * with its earlier state. CapturedConsole shows whether a DOS error was reported. The last test
 * has a second program hold a lock to see that lock_for_writing waits for it.
 */
#include "support/whole_writes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/dos_file_calls.h"
#include "support_fixture.h"
#include "tests/platform/dos/file_size_limit.h"
#include "tests/platform/dos/locking_program.h"

namespace {

// Mode 2 is DOS read and write access.
std::int16_t open_both(const ScratchDir& dir, const std::string& name) {
    return handle_open(dir.dos(name), 2);
}

}  // namespace

TEST(WholeWrites, ARecordIsWrittenInPlaceAroundTheOtherRecords) {
    ScratchDir dir;
    dir.put("USERS", std::string(400, 'a') + std::string(400, 'b') + std::string(400, 'c'));
    std::int16_t handle = open_both(dir, "USERS");
    // The temporary string lives until the end of the full expression, so its data stays valid
    // throughout the call.
    EXPECT_TRUE(handle_write_whole(handle, 400, std::string(400, 'N').data(), 400));
    handle_close(handle);
    EXPECT_EQ(dir.get("USERS"),
              std::string(400, 'a') + std::string(400, 'N') + std::string(400, 'c'));
}

// A disk that takes only part of the write: the record gets its old bytes back and the
// file its old length, whether the record was inside the file or past its end.
TEST(WholeWrites, AWriteTheDiskCutsShortIsUndone) {
    struct Case {
        const char* what;
        std::string old;
        std::uint32_t offset;
    };
    // With the limit at 600, the first write has room for 300 of its 400 bytes, of which 200
    // overwrite old data and 100 extend the file. The second has room for 200, all of them past
    // the old end.
    const Case cases[] = {
        {"a record across the end", std::string(500, 'o'), 300},
        {"a record past the end", std::string(400, 'o'), 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.put("USERS", c.old);
        CapturedConsole console;
        std::int16_t handle = open_both(dir, "USERS");
        // Starts as true so that the false expected below can only come from the call.
        bool whole = true;
        {
            // The limit ends with this block, before the handle is closed and the file is
            // compared.
            FileSizeLimit disk(600);
            whole = handle_write_whole(handle, c.offset, std::string(400, 'N').data(), 400);
        }
        handle_close(handle);
        EXPECT_FALSE(whole);
        EXPECT_EQ(dir.get("USERS"), c.old);
        EXPECT_EQ(console.text, "") << "a short write is no DOS error";
    }
}

TEST(WholeWrites, ASmallFileIsWrittenAnewWhole) {
    const std::string fresh(128, 'N');
    struct Case {
        const char* what;
        bool exists;
        std::string old;
    };
    const Case cases[] = {
        {"over a file of the same size", true, std::string(128, 'o')},
        {"over a shorter file", true, "short"},
        {"over a longer file, which is cut", true, std::string(300, 'o')},
        {"where there was none", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        if (c.exists) dir.put("PCBOARD.SYS", c.old);
        CapturedConsole console;
        write_file_whole(dir.dos("PCBOARD.SYS"), fresh.data(), 128);
        EXPECT_EQ(dir.get("PCBOARD.SYS"), fresh);
        EXPECT_EQ(console.text, "");
        // Exactly one directory entry may remain, so a helper file left behind by the write would
        // fail the test.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.host("")),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// Failures are reported as the create they stand for, and the old file stays as it was
// (or, where there was none, there still is none).
TEST(WholeWrites, ASmallFileThatCannotBeWrittenKeepsItsOldBytes) {
    const std::string fresh(128, 'N');
    {
        ScratchDir dir;
        dir.put("PCBOARD.SYS", std::string(128, 'o'));
        // Read-only for everyone, so that replacing the file has to be refused even though its
        // directory is writable.
        chmod(dir.host("PCBOARD.SYS").c_str(), 0444);
        CapturedConsole console;
        write_file_whole(dir.dos("PCBOARD.SYS"), fresh.data(), 128);
        EXPECT_EQ(dir.get("PCBOARD.SYS"), std::string(128, 'o'));
        EXPECT_EQ(console.text, " DOS error [ACCESS DENIED] on file [" + dir.dos("PCBOARD.SYS") +
                                    "] during [CREAT]\r\n");
    }
    {
        ScratchDir dir;
        CapturedConsole console;
        // The missing directory must be reported as such, with the full DOS name as the caller
        // gave it.
        write_file_whole(dir.dos("NODIR\\PCBOARD.SYS"), fresh.data(), 128);
        EXPECT_EQ(console.text, " DOS error [DIR NOT FOUND] on file [" +
                                    dir.dos("NODIR\\PCBOARD.SYS") + "] during [CREAT]\r\n");
    }
    // The empty string stands for no file at all; in that case the failed write must not leave a
    // new one.
    for (const std::string& old : {std::string(128, 'o'), std::string()}) {
        ScratchDir dir;
        if (!old.empty()) dir.put("PCBOARD.SYS", old);
        {
            // 64 bytes is half of the 128 to be written, so the failure comes from the size and
            // not from opening the file.
            FileSizeLimit disk(64);
            write_file_whole(dir.dos("PCBOARD.SYS"), fresh.data(), 128);
        }
        if (old.empty()) {
            EXPECT_FALSE(std::filesystem::exists(dir.host("PCBOARD.SYS")));
        } else {
            EXPECT_EQ(dir.get("PCBOARD.SYS"), old);
        }
    }
}

TEST(WholeWrites, WritingWaitsWhileAnotherNodeHoldsTheLock) {
    ScratchDir dir;
    dir.put("ANSWERS.TXT", "");
    LockingProgram other(dir.dos("ANSWERS.TXT").c_str(), 300);
    ASSERT_TRUE(other.locked());
    std::int16_t handle = open_both(dir, "ANSWERS.TXT");
    // A plain handle_lock does not wait the other program out: it fails with a lock violation,
    // which confirms the lock is really contested before lock_for_writing is tried.
    EXPECT_FALSE(handle_lock(handle));
    EXPECT_EQ(last_dos_error(), pc::dos_error::LockViolation);
    CapturedConsole console;
    lock_for_writing(handle);  // until the other lets go
    EXPECT_EQ(console.text, "");
    // Asked from another program, since the question is whether others are kept out. The temporary
    // is gone at the end of the statement, and the same attempt must succeed once the handle is
    // unlocked.
    EXPECT_FALSE(LockingProgram(dir.dos("ANSWERS.TXT").c_str()).locked()) << "the lock is ours";
    handle_unlock(handle);
    EXPECT_TRUE(LockingProgram(dir.dos("ANSWERS.TXT").c_str()).locked());
    handle_close(handle);
}
