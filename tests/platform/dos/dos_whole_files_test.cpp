// Files written whole (a nameless new file put in place in one step) and region locks.
#include "platform/dos/dos_whole_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dos/dos_locks.h"
#include "tests/platform/dos/host_dir.h"
#include "tests/platform/dos/locking_program.h"

namespace {

using namespace pc::open_mode;

class WholeFiles : public ::testing::Test {
  protected:
    // A new file under name holding bytes, not yet in place.
    std::uint16_t unnamed(const std::string& name, const std::string& bytes) {
        // The handle returned is still uncommitted: the caller must pass it to dos_commit_unnamed,
        // or close it to drop the file. The count is 16 bits wide, so bytes must stay below 64 KB.
        const pc::DosResult made = pc::dos_create_unnamed(name);
        EXPECT_FALSE(made.failed) << made.ax;
        const pc::DosResult put =
            pc::dos_write(made.ax, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
        EXPECT_EQ(put.ax, bytes.size());
        return made.ax;
    }
    // Counts what lies in the scratch directory, so that a temporary name left behind shows up as
    // one entry too many.
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()));
    }
    HostDir dir;
};

TEST_F(WholeFiles, NobodySeesTheNewFileUntilItTakesTheName) {
    struct Case {
        const char* what;
        bool existed;
        bool replace;
    };
    for (const Case& c : {Case{"over an old file", true, true}, Case{"a new name", false, false},
                          Case{"a new name, replacing nothing", false, true}}) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case put in place; on the first pass there is nothing to
        // remove, which is no error.
        std::filesystem::remove(dir.at("PCBOARD.SYS"));
        if (c.existed) dir.write("PCBOARD.SYS", "old");
        // An existing file is found whatever the case; a new one takes the name as given.
        const std::uint16_t handle =
            unnamed(c.existed ? "pcboard.sys" : "PCBOARD.SYS", "new bytes");
        // Looks between writing and committing: the new bytes are already written, yet the name
        // must still show the old contents or not exist.
        EXPECT_EQ(dir.exists("PCBOARD.SYS") ? dir.read("PCBOARD.SYS") : "none",
                  c.existed ? "old" : "none");
        EXPECT_FALSE(pc::dos_commit_unnamed(handle, c.replace).failed);
        EXPECT_EQ(dir.read("PCBOARD.SYS"), "new bytes");
        EXPECT_EQ(entries(), 1u) << "no passing name is left";
    }
}

TEST_F(WholeFiles, ClosingInsteadOfCommittingThrowsTheNewFileAway) {
    dir.write("USERS", "old");
    pc::dos_close(unnamed("USERS", "new"));
    pc::dos_close(unnamed("NEWFILE", "new"));
    EXPECT_EQ(dir.read("USERS"), "old");
    // The one entry is USERS; NEWFILE never came to be.
    EXPECT_EQ(entries(), 1u);
}

// Without replace the name must still be free when the file is put in place; a read-only
// file or a directory under the name is never replaced. Either way the old stays as it was.
TEST_F(WholeFiles, ANameThatIsNotFreeToTakeIsRefused) {
    // The name is free when the file is made and taken before the commit, so a check at creation
    // alone would miss it and overwrite the other program's data.
    const std::uint16_t late = unnamed("TAKEN.DAT", "mine");
    dir.write("TAKEN.DAT", "theirs");  // another program made it meanwhile
    const pc::DosResult refused = pc::dos_commit_unnamed(late, false);
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.ax, pc::dos_error::AccessDenied);
    EXPECT_EQ(dir.read("TAKEN.DAT"), "theirs");

    chmod(dir.at("TAKEN.DAT").c_str(), 0444);
    // Here replace is true and creation succeeds; it is the commit that refuses because of the
    // read-only file.
    EXPECT_EQ(pc::dos_commit_unnamed(unnamed("TAKEN.DAT", "mine"), true).ax,
              pc::dos_error::AccessDenied);
    EXPECT_EQ(dir.read("TAKEN.DAT"), "theirs");

    dir.make_dir("SUB");
    // A directory is refused already at creation, so there is no handle to close.
    EXPECT_TRUE(pc::dos_create_unnamed("SUB").failed);
    EXPECT_EQ(entries(), 2u);
}

TEST_F(WholeFiles, TheReplacedFilesPermissionsGoOverToTheNewOne) {
    dir.write("PCBOARD.SYS", "old");
    // Differs from the 0644 that a new file gets under the common umask of 022, so the mode has to
    // come from the old file.
    chmod(dir.at("PCBOARD.SYS").c_str(), 0640);
    ASSERT_FALSE(pc::dos_commit_unnamed(unnamed("PCBOARD.SYS", "new"), true).failed);
    struct stat info {};
    ASSERT_EQ(stat(dir.at("PCBOARD.SYS").c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves just the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(WholeFiles, DevicesTakeTheBytesAndNeedNoPlace) {
    const std::uint16_t handle = unnamed("NUL", "gone");
    EXPECT_FALSE(pc::dos_commit_unnamed(handle, true).failed);
    // Committing to a device succeeds without making a file called NUL in the directory.
    EXPECT_EQ(entries(), 0u);
}

TEST_F(WholeFiles, ARegionAnotherProgramLockedIsRefusedUntilItLetsGo) {
    dir.write("ANSWERS.TXT", "text");
    // DenyNone on both sides lets the two programs have the file open together, so that the
    // refusal below can come from the region lock and not from the sharing table.
    const pc::DosResult mine = pc::dos_open("ANSWERS.TXT", DenyNone | ReadWrite);
    ASSERT_FALSE(mine.failed);
    LockingProgram other("ANSWERS.TXT");
    ASSERT_TRUE(other.locked());
    const pc::DosResult refused = pc::dos_lock(mine.ax, 0, 0xFFFFFFFF);
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.ax, pc::dos_error::LockViolation);
    // Zero length succeeds even though the other program's lock covers offset 0.
    EXPECT_FALSE(pc::dos_lock(mine.ax, 0, 0).failed) << "a lock of nothing locks nothing";
    // Returns after the other program has ended, so its lock is gone before the next attempt and
    // no retry is needed.
    other.let_go();
    EXPECT_FALSE(pc::dos_lock(mine.ax, 0, 0xFFFFFFFF).failed);
    EXPECT_FALSE(pc::dos_unlock(mine.ax, 0, 0xFFFFFFFF).failed);
    pc::dos_close(mine.ax);

    const pc::DosResult null_device = pc::dos_open("NUL", DenyNone | ReadWrite);
    // A device has no regions to guard, but programs that lock before writing must still get a
    // success.
    EXPECT_FALSE(pc::dos_lock(null_device.ax, 0, 0xFFFFFFFF).failed);
    pc::dos_close(null_device.ax);
}

}  // namespace
