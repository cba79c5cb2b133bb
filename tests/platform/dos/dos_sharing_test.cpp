// The DOS sharing table: a second open of a file is allowed or denied by the first one's
// access and share mode, within one program and from another program.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/dos/dos_files.h"
#include "tests/platform/dos/file_holder.h"
#include "tests/platform/dos/host_dir.h"

namespace {

using namespace pc::open_mode;

// One ordered pair of opens of the same file. The mode bytes hold the access in the low three bits
// and the share mode from bit 4 up.
struct SharingCase {
    std::uint8_t first;
    std::uint8_t second;
    bool same_program;   // allowed when the first open is this program's
    bool other_program;  // allowed when another program holds the first open
};

// With share modes on both sides, the second open passes when neither side denies the access the
// other one has. DenyWrite | Write then DenyRead | Read passes, as the first does not read and the
// second does not write. DenyNone | Write then DenyWrite | Read fails, because the newcomer denies
// the writing already going on. The two verdicts differ just where both opens are in compatibility
// mode.
const SharingCase Cases[] = {
    {DenyNone | Read, DenyNone | ReadWrite, true, true},
    {DenyNone | ReadWrite, DenyNone | ReadWrite, true, true},
    {DenyAll | Read, DenyNone | Read, false, false},
    {DenyNone | Read, DenyAll | Read, false, false},
    {DenyAll | ReadWrite, DenyAll | ReadWrite, false, false},
    {DenyWrite | Read, DenyNone | Read, true, true},
    {DenyWrite | Read, DenyNone | Write, false, false},
    {DenyWrite | Read, DenyWrite | Read, true, true},
    {DenyNone | Write, DenyWrite | Read, false, false},
    {DenyNone | Read, DenyWrite | Read, true, true},
    {DenyRead | Write, DenyNone | Write, true, true},
    {DenyRead | Write, DenyNone | Read, false, false},
    {DenyRead | Write, DenyRead | Write, true, true},
    {DenyNone | Read, DenyRead | Write, false, false},
    {DenyWrite | Read, DenyRead | Write, false, false},
    {DenyWrite | Write, DenyRead | Read, true, true},
    // Compatibility opens share with their own program only, and never with share modes.
    {Compatibility | ReadWrite, Compatibility | ReadWrite, true, false},
    {Compatibility | Read, Compatibility | Read, true, false},
    {Compatibility | Read, DenyNone | Read, false, false},
    {DenyNone | Read, Compatibility | Read, false, false},
};

// Names a mode for the failure trace: 0x12 gives "deny-all read/write". The tables are indexed
// unchecked, so the share mode must be 0 to 4 and the access 0 to 2, as in Cases.
std::string describe(std::uint8_t mode) {
    static const char* const shares[] = {"compat", "deny-all", "deny-write", "deny-read",
                                         "deny-none"};
    static const char* const accesses[] = {"read", "write", "read/write"};
    return std::string(shares[mode >> 4]) + " " + accesses[mode & 7];
}

class DosSharing : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("SHARED.DAT", "data"); }
    HostDir dir;
};

TEST_F(DosSharing, SecondOpenInTheSameProgram) {
    for (const SharingCase& c : Cases) {
        SCOPED_TRACE(describe(c.first) + " then " + describe(c.second));
        const pc::DosResult first = pc::dos_open("SHARED.DAT", c.first);
        ASSERT_FALSE(first.failed);
        // Spelled in the other case on purpose: the two opens must be recognised as the same file,
        // not as the same string.
        const pc::DosResult second = pc::dos_open("shared.dat", c.second);
        EXPECT_EQ(second.failed, !c.same_program);
        if (second.failed) {
            EXPECT_EQ(second.ax, pc::dos_error::AccessDenied);
        } else {
            pc::dos_close(second.ax);
        }
        // Both handles have to be closed before the next row, or a leftover open would take part
        // in its verdict.
        pc::dos_close(first.ax);
    }
}

TEST_F(DosSharing, SecondOpenWhileAnotherProgramHoldsTheFile) {
    for (const SharingCase& c : Cases) {
        SCOPED_TRACE(describe(c.first) + " then " + describe(c.second));
        // The constructor returns after the helper has answered, so its open is in place before
        // ours is tried. The destructor ends the helper and waits for it, which frees the file for
        // the next row.
        FileHolder holder("SHARED.DAT", c.first);
        ASSERT_TRUE(holder.holds()) << holder.answer();
        const pc::DosResult second = pc::dos_open("SHARED.DAT", c.second);
        EXPECT_EQ(second.failed, !c.other_program);
        if (second.failed) {
            EXPECT_EQ(second.ax, pc::dos_error::AccessDenied);
        } else {
            pc::dos_close(second.ax);
        }
    }
}

TEST_F(DosSharing, TheOtherProgramIsRefusedWhileThisOneHoldsTheFile) {
    const pc::DosResult mine = pc::dos_open("SHARED.DAT", DenyAll | ReadWrite);
    ASSERT_FALSE(mine.failed);
    // The helper prints the DOS error code it got, and 5 is access denied. It goes through the
    // same table from the other side: here the refusal happens in the other process.
    EXPECT_EQ(FileHolder("SHARED.DAT", DenyNone | Read).answer(), "error 5");
    pc::dos_close(mine.ax);
    EXPECT_TRUE(FileHolder("SHARED.DAT", DenyNone | Read).holds());
}

TEST_F(DosSharing, ClosingOrEndingTheHolderFreesTheFile) {
    {
        // The helper is ended by a signal and never closes its handle, so its claim on the file
        // must vanish with the process.
        FileHolder holder("SHARED.DAT", DenyAll | Read);
        ASSERT_TRUE(holder.holds());
        EXPECT_TRUE(pc::dos_open("SHARED.DAT", DenyNone | Read).failed);
    }
    const pc::DosResult after = pc::dos_open("SHARED.DAT", DenyAll | ReadWrite);
    ASSERT_FALSE(after.failed);
    pc::dos_close(after.ax);
}

TEST_F(DosSharing, CreateOverAHeldFileFailsAndKeepsItsData) {
    FileHolder holder("SHARED.DAT", DenyAll | ReadWrite);
    ASSERT_TRUE(holder.holds());
    const pc::DosResult created = pc::dos_create("SHARED.DAT", 0);
    EXPECT_TRUE(created.failed);
    EXPECT_EQ(created.ax, pc::dos_error::AccessDenied);
    // The refusal has to come before the file is truncated; a check made afterwards would report
    // the same error over an empty file.
    EXPECT_EQ(dir.read("SHARED.DAT"), "data");
}

TEST_F(DosSharing, ReadingAReadOnlyFileInCompatibilityModeSharesAsDenyWrite) {
    // Done before the helper starts, so that both opens meet a read-only file. On a writable one a
    // compatibility open refuses even a DenyNone reader, as Cases shows.
    chmod(dir.at("SHARED.DAT").c_str(), 0444);
    FileHolder holder("SHARED.DAT", Compatibility | Read);
    ASSERT_TRUE(holder.holds());
    const pc::DosResult reader = pc::dos_open("SHARED.DAT", DenyWrite | Read);
    EXPECT_FALSE(reader.failed);
    pc::dos_close(reader.ax);
}

// Programs that open at the same moment are judged one after the other: of opens that
// exclude each other the first wins and the rest are refused, never all of them.
TEST_F(DosSharing, OfProgramsOpeningAtTheSameMomentTheFirstWins) {
    constexpr int Programs = 8;
    constexpr int Rounds = 40;
    // A flag in memory shared with the programs: they wait for it spinning, so that they
    // all go at once.
    auto* start = static_cast<std::atomic<int>*>(mmap(nullptr, sizeof(std::atomic<int>),
                                                      PROT_READ | PROT_WRITE,
                                                      MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(start, MAP_FAILED);
    for (int round = 0; round < Rounds; ++round) {
        // Must be reset before the forks, or the programs of a later round would run off as soon
        // as they are made.
        start->store(0);
        // The programs report through answers; release carries no bytes, and its closing is the
        // signal to leave.
        int answers[2], release[2];
        ASSERT_EQ(pipe(answers) | pipe(release), 0);
        for (int i = 0; i < Programs; ++i) {
            if (fork() != 0) continue;
            close(answers[0]);
            // A program that kept its own copy of the writing end would never see the pipe close
            // and would wait forever.
            close(release[1]);
            while (start->load() == 0) {
            }
            const bool won = !pc::dos_open("SHARED.DAT", Compatibility | ReadWrite).failed;
            if (write(answers[1], won ? "Y" : "N", 1) != 1) _exit(1);
            char byte = 0;
            // Keeps the winner's file open until all have answered. If it left at once, a slower
            // program could open the freed file and there would be a second winner.
            while (read(release[0], &byte, 1) > 0) {
            }
            _exit(0);
        }
        // With the parent's copy closed, the read below ends when the programs are gone, even if
        // one died without an answer.
        close(answers[1]);
        close(release[0]);
        start->store(1);
        std::string said;
        char answer = 0;
        while (said.size() < Programs && read(answers[0], &answer, 1) == 1) said += answer;
        // Comes after the answers are in, since it lets the winner go. The waits that follow make
        // sure the file is free before the next round.
        close(release[1]);
        for (int i = 0; i < Programs; ++i) wait(nullptr);
        close(answers[0]);
        EXPECT_EQ(std::count(said.begin(), said.end(), 'Y'), 1)
            << "round " << round << ": " << said;
    }
    munmap(start, sizeof(std::atomic<int>));
}

TEST_F(DosSharing, BadAccessOrShareModeIsInvalidAccess) {
    // Access 3 is none of the three kinds, and share modes 5 and 7 lie beyond DenyNone, which is
    // 4. The file itself is there and free, so the mode byte alone causes the error.
    for (std::uint8_t mode : {std::uint8_t{0x03}, std::uint8_t{0x50}, std::uint8_t{0x70}}) {
        const pc::DosResult opened = pc::dos_open("SHARED.DAT", mode);
        EXPECT_TRUE(opened.failed);
        EXPECT_EQ(opened.ax, pc::dos_error::InvalidAccess);
    }
}

}  // namespace
