// DOS handle calls over host files: data, positions and the error codes DOS gives.
#include "platform/dos/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <vector>

#include "platform/dos/dos_name_ops.h"
#include "platform/dos/dos_whole_files.h"
#include "platform/host/host_failure.h"
#include "tests/platform/dos/file_size_limit.h"
#include "tests/platform/dos/host_dir.h"
#include "tests/platform/host/scoped_env.h"

namespace {

using namespace pc::open_mode;
namespace err = pc::dos_error;

// Every test starts from the same two files in a scratch directory, a writable one of 300 bytes
// and a read-only one, and reaches them by DOS names whose case need not match the host's.
class DosFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.make_dir("Board");
        dir.write("Board/TEXT.DAT", std::string(300, 'x'));
        dir.write("Board/LOCKED.DAT", "locked");
        chmod(dir.at("Board/LOCKED.DAT").c_str(), 0444);
    }
    // Handles come from one table that outlasts a test, so one left open would lower the count of
    // 17 that another test expects. A handle the test has closed itself only fails here, and the
    // result is ignored.
    void TearDown() override {
        for (std::uint16_t handle : opened) pc::dos_close(handle);
    }
    // On failure the returned ax is an error code and no handle, so it is not kept for closing.
    // The expectation does not stop the test, which goes on with that value.
    std::uint16_t open_ok(std::string_view name, std::uint8_t mode) {
        const pc::DosResult result = pc::dos_open(name, mode);
        EXPECT_FALSE(result.failed) << name << " error " << result.ax;
        if (!result.failed) opened.push_back(result.ax);
        return result.ax;
    }
    HostDir dir;
    std::vector<std::uint16_t> opened;
};

// DOS returns a position in two halves, the high one in dx: 128000 is dx 1 and ax 0xF400, that is
// 65536 + 62464.
std::uint32_t position(const pc::DosResult& r) {
    return std::uint32_t{r.dx} << 16 | r.ax;
}

TEST_F(DosFiles, NameCallsFailWithTheCodesDosGives) {
    // All the calls run, in this order, while the table is being filled, before the first result
    // is checked. Each one must therefore leave the files as it found them, or the later cases
    // would test something else.
    const struct {
        const char* what;
        pc::DosResult result;
        std::uint16_t code;
    } cases[] = {
        {"open missing file", pc::dos_open("board\\none.dat", Read), err::FileNotFound},
        {"open in missing dir", pc::dos_open("nodir\\text.dat", Read), err::PathNotFound},
        {"open a directory", pc::dos_open("board", Read), err::AccessDenied},
        {"open read-only for write", pc::dos_open("board\\locked.dat", Write), err::AccessDenied},
        {"open read-only for both", pc::dos_open("board\\locked.dat", ReadWrite),
         err::AccessDenied},
        {"create over read-only", pc::dos_create("board\\locked.dat", 0), err::AccessDenied},
        {"create in missing dir", pc::dos_create("nodir\\new.dat", 0), err::PathNotFound},
        {"create a directory", pc::dos_create("board", 0), err::AccessDenied},
        {"delete missing", pc::dos_delete("board\\none.dat"), err::FileNotFound},
        {"delete in missing dir", pc::dos_delete("nodir\\x"), err::PathNotFound},
        {"delete read-only", pc::dos_delete("board\\locked.dat"), err::AccessDenied},
        {"delete a directory", pc::dos_delete("board"), err::AccessDenied},
        {"rename missing", pc::dos_rename("board\\none.dat", "board\\x.dat"), err::FileNotFound},
        {"rename onto a file", pc::dos_rename("board\\text.dat", "board\\LOCKED.DAT"),
         err::AccessDenied},
        {"rename into missing dir", pc::dos_rename("board\\text.dat", "nodir\\x"),
         err::PathNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.result.failed);
        EXPECT_EQ(c.result.ax, c.code);
    }
    // A refused create must not have truncated the file, nor a refused rename have replaced it.
    EXPECT_EQ(dir.read("Board/LOCKED.DAT"), "locked");
    EXPECT_EQ(dir.read("Board/TEXT.DAT").size(), 300u);
}

TEST_F(DosFiles, HandleCallsOnABadHandleAreInvalidHandle) {
    char buffer[4];
    // 7 is a handle within the table that is not open, 19 the last of the twenty, 20 the first
    // beyond them, and 0xFFFF the largest a register holds.
    for (std::uint16_t handle :
         {std::uint16_t{7}, std::uint16_t{19}, std::uint16_t{20}, std::uint16_t{0xFFFF}}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(pc::dos_read(handle, buffer, 4).ax, err::InvalidHandle);
        EXPECT_EQ(pc::dos_write(handle, buffer, 4).ax, err::InvalidHandle);
        EXPECT_EQ(pc::dos_seek(handle, 0, 0).ax, err::InvalidHandle);
        EXPECT_EQ(pc::dos_close(handle).ax, err::InvalidHandle);
    }
    const std::uint16_t handle = open_ok("board\\text.dat", Read);
    EXPECT_FALSE(pc::dos_close(handle).failed);
    // The handle is closed already, so TearDown has nothing left to do for it.
    opened.clear();
    EXPECT_TRUE(pc::dos_close(handle).failed);
}

TEST_F(DosFiles, AccessModeGuardsReadAndWrite) {
    char buffer[4];
    // Both opens succeed; the mode is enforced at the call that goes against it, with AccessDenied
    // and not InvalidHandle.
    const pc::DosResult on_reader = pc::dos_write(open_ok("board\\text.dat", Read), "ab", 2);
    EXPECT_EQ(on_reader.ax, err::AccessDenied);
    const pc::DosResult on_writer = pc::dos_read(open_ok("board\\text.dat", Write), buffer, 4);
    EXPECT_EQ(on_writer.ax, err::AccessDenied);
}

TEST_F(DosFiles, TwentyHandlesAProcessThreeOfThemTheConsole) {
    int files = 0;
    pc::DosResult last;
    // The assignment in the condition keeps the result of the open that failed, whose code is
    // checked below. Twenty handles less the three of the console leave 17.
    while (!(last = pc::dos_open("board\\text.dat", DenyNone | Read)).failed) {
        opened.push_back(last.ax);
        ++files;
    }
    EXPECT_EQ(files, 17);
    EXPECT_EQ(last.ax, err::TooManyOpenFiles);
    // Creating a file needs a handle from the same table, so it fails with the same code.
    EXPECT_EQ(pc::dos_create("board\\more.dat", 0).ax, err::TooManyOpenFiles);
}

TEST_F(DosFiles, CreateTruncatesAndReadReturnsWhatWasWritten) {
    // The name differs from the host's only in case, so it must find TEXT.DAT and empty it, not
    // make a second file beside it. Without the truncation, 295 old bytes would follow "hello".
    const pc::DosResult created = pc::dos_create("BOARD\\Text.Dat", 0);
    ASSERT_FALSE(created.failed);
    EXPECT_EQ(pc::dos_write(created.ax, "hello", 5).ax, 5);
    pc::dos_close(created.ax);
    EXPECT_EQ(dir.read("Board/TEXT.DAT"), "hello");

    const std::uint16_t handle = open_ok("board\\text.dat", Read);
    char buffer[16] = {};
    // A read for 16 bytes gives the 5 there are, with no error. Only a count of 0 tells the caller
    // that the end was reached.
    EXPECT_EQ(pc::dos_read(handle, buffer, sizeof buffer).ax, 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(pc::dos_read(handle, buffer, sizeof buffer).ax, 0);  // end of file
}

TEST_F(DosFiles, CreateKeepsTheNameAsGivenAndCanMakeItReadOnly) {
    const pc::DosResult created = pc::dos_create("board\\New.Log", pc::attribute::ReadOnly);
    ASSERT_FALSE(created.failed);
    EXPECT_EQ(pc::dos_write(created.ax, "ok", 2).ax, 2);  // the creating handle still writes
    pc::dos_close(created.ax);
    EXPECT_EQ(dir.read("Board/New.Log"), "ok");
    // The attribute binds opens that come after the create, here under another case of the name.
    EXPECT_EQ(pc::dos_open("board\\new.log", Write).ax, err::AccessDenied);
}

TEST_F(DosFiles, SeekMethodsAndLimits) {
    const std::uint16_t handle = open_ok("board\\text.dat", ReadWrite);
    // The steps share one handle, so each relative move starts where the last successful one
    // ended: 100 - 50 gives 50, and from the end 300 - 10 gives 290. From there -1000 would fall
    // before the start. Offsets are signed for methods 1 and 2, but method 0 takes 0xFFFFFFFF as a
    // position.
    const struct {
        std::uint8_t method;
        std::uint32_t offset;
        bool fails;
        std::uint32_t expected;  // position, or the error code
    } steps[] = {
        {0, 100, false, 100},
        {1, static_cast<std::uint32_t>(-50), false, 50},
        {2, 0, false, 300},
        {2, static_cast<std::uint32_t>(-10), false, 290},
        {1, static_cast<std::uint32_t>(-1000), true, err::SeekError},
        {0, 128000, false, 128000},  // beyond 16 bits
        {0, 0xFFFFFFFF, false, 0xFFFFFFFF},
        {1, 1, true, err::SeekError},  // past 4 GiB
        {3, 0, true, err::InvalidFunction},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "method " << int{s.method} << " offset " << s.offset);
        const pc::DosResult moved = pc::dos_seek(handle, s.method, s.offset);
        EXPECT_EQ(moved.failed, s.fails);
        // After a failure ax alone holds the error code, so dx must not be mixed in.
        EXPECT_EQ(s.fails ? moved.ax : position(moved), s.expected);
    }
    // A failed seek leaves the position where it was.
    EXPECT_EQ(position(pc::dos_seek(handle, 1, 0)), 0xFFFFFFFFu);
    // Standing far beyond the end does not lengthen the file as long as nothing is written there.
    EXPECT_EQ(dir.read("Board/TEXT.DAT").size(), 300u);
}

TEST_F(DosFiles, WritingNothingSetsTheEndOfFileAtThePosition) {
    const std::uint16_t handle = open_ok("board\\text.dat", ReadWrite);
    pc::dos_seek(handle, 0, 120);
    // A count of zero is no empty operation in DOS: it cuts the file at the position, here from
    // 300 bytes to 120.
    const pc::DosResult cut = pc::dos_write(handle, "", 0);
    EXPECT_FALSE(cut.failed);
    EXPECT_EQ(cut.ax, 0);
    EXPECT_EQ(dir.read("Board/TEXT.DAT"), std::string(120, 'x'));
}

TEST_F(DosFiles, AFullDiskGivesAShortCountAndNoError) {
    const std::uint16_t handle = open_ok("board\\text.dat", Write);
    pc::dos_seek(handle, 2, 0);
    // The limit equals the size of the file and the position is its end, so not one of the ten
    // bytes fits. A caller learns of a full disk only by comparing ax with the count it asked for.
    const FileSizeLimit full_disk(300);
    const pc::DosResult put = pc::dos_write(handle, "0123456789", 10);
    EXPECT_FALSE(put.failed);
    EXPECT_EQ(put.ax, 0);
}

// A name may reach what is no file: a FIFO blocks whoever opens it, a device reads
// without end. Every call that opens or makes a file refuses them with error 5, saying
// why, and leaves them and the directory as they were.
TEST_F(DosFiles, AnythingButARegularFileIsRefused) {
    // With /dev as a drive, a DOS name can reach a device directly; the link below reaches one
    // from within an ordinary directory.
    const ScopedEnv dev("PC_DRIVE_Z", "/dev");
    ASSERT_EQ(mkfifo(dir.at("Board/FIFO").c_str(), 0666), 0);
    ASSERT_EQ(symlink("/dev/null", dir.at("Board/NULL.LNK").c_str()), 0);
    // A set compares equal whatever order the host lists the directory in.
    const auto entries = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.at("Board")))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> before = entries();
    const struct {
        const char* name;
        std::string failure;
    } targets[] = {
        {"board\\fifo", dir.at("Board/FIFO") + ": not a regular file: a FIFO"},
        {"z:\\zero", "/dev/zero: not a regular file: a character device"},
        {"board\\null.lnk", dir.at("Board/NULL.LNK") + ": not a regular file: a character device"},
        {"board", dir.at("Board") + ": Is a directory"},
    };
    using Call = pc::DosResult (*)(std::string_view);
    // Lambdas without captures convert to plain function pointers, which gives calls with
    // different parameters one type for the table.
    const struct {
        const char* what;
        Call call;
    } calls[] = {
        {"open to read", [](std::string_view n) { return pc::dos_open(n, Read); }},
        {"open to write", [](std::string_view n) { return pc::dos_open(n, Write | DenyNone); }},
        {"open to read and write", [](std::string_view n) { return pc::dos_open(n, ReadWrite); }},
        {"create", [](std::string_view n) { return pc::dos_create(n, 0); }},
        {"open or create",
         [](std::string_view n) { return pc::dos_open_or_create(n, ReadWrite | DenyNone); }},
        {"create unnamed", [](std::string_view n) { return pc::dos_create_unnamed(n); }},
    };
    for (const auto& target : targets) {
        for (const auto& c : calls) {
            SCOPED_TRACE(testing::Message() << c.what << " " << target.name);
            const pc::DosResult result = c.call(target.name);
            EXPECT_TRUE(result.failed);
            EXPECT_EQ(result.ax, err::AccessDenied);
            // The reason is asked for by the DOS name but given with the host path, so the sysop
            // can find the entry.
            EXPECT_EQ(pc::host_failure(target.name), target.failure);
        }
    }
    EXPECT_EQ(entries(), before);
    struct stat info {};
    // lstat looks at the entry without opening it; opening the FIFO could block the test.
    EXPECT_TRUE(lstat(dir.at("Board/FIFO").c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
    // The link must still be a link: neither it nor the device it leads to may have been replaced
    // by a new file.
    EXPECT_EQ(std::filesystem::read_symlink(dir.at("Board/NULL.LNK")), "/dev/null");
    EXPECT_TRUE(stat("/dev/null", &info) == 0 && S_ISCHR(info.st_mode));
}

// A FIFO that takes the name while the new file is written is not replaced by it.
TEST_F(DosFiles, ANewFileIsNeverPutInPlaceOfAFifo) {
    const pc::DosResult made = pc::dos_create_unnamed("board\\new.dat");
    ASSERT_FALSE(made.failed);
    EXPECT_EQ(pc::dos_write(made.ax, "new", 3).ax, 3);
    // mkfifo fails when the name is taken, so its success also proves that the file being written
    // does not show under its name before the commit.
    ASSERT_EQ(mkfifo(dir.at("Board/new.dat").c_str(), 0666), 0);
    EXPECT_EQ(pc::dos_commit_unnamed(made.ax, true).ax, err::AccessDenied);
    EXPECT_EQ(pc::host_failure("board\\new.dat"),
              dir.at("Board/new.dat") + ": not a regular file: a FIFO");
    struct stat info {};
    EXPECT_TRUE(lstat(dir.at("Board/new.dat").c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
    // The three are TEXT.DAT, LOCKED.DAT and the FIFO: the refused commit leaves no trace of the
    // new file in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.at("Board")), {}), 3);
}

TEST_F(DosFiles, RenameMovesAndMayChangeOnlyTheCase) {
    EXPECT_FALSE(pc::dos_rename("board\\text.dat", "board\\gen.dat").failed);
    EXPECT_FALSE(dir.exists("Board/TEXT.DAT"));
    // Since names match in any case, the target already leads to the source itself. That must not
    // count as renaming onto an existing file, which is refused with AccessDenied.
    EXPECT_FALSE(pc::dos_rename("board\\gen.dat", "board\\Gen.Dat").failed);
    EXPECT_EQ(dir.read("Board/Gen.Dat").size(), 300u);
    EXPECT_FALSE(pc::dos_delete("BOARD\\GEN.DAT").failed);
    EXPECT_FALSE(dir.exists("Board/Gen.Dat"));
}

}  // namespace

namespace {

// Programs sharing a log each stand at the end they found; what one appends meanwhile
// must not be overwritten by the other's next write. Standing before the end still
// overwrites, as DOS does.
TEST_F(DosFiles, WritesAtTheEndAppendWhatOthersAddedMeanwhile) {
    // Two handles on the same file, each with its own position, stand in for two programs.
    const std::uint16_t first = open_ok("board\\text.dat", ReadWrite | DenyNone);
    const std::uint16_t second = open_ok("board\\text.dat", ReadWrite | DenyNone);
    // One handle seeks to the end, the other to 300 by number; both must count as standing at the
    // end.
    EXPECT_EQ(position(pc::dos_seek(first, 2, 0)), 300u);
    EXPECT_EQ(position(pc::dos_seek(second, 0, 300)), 300u);
    ASSERT_EQ(pc::dos_write(first, "AA", 2).ax, 2);
    // This handle still stands at 300 while the file has grown to 302, so "BB" has to go to 302.
    // The first handle, left at 302, must likewise write "CC" at 304.
    ASSERT_EQ(pc::dos_write(second, "BB", 2).ax, 2);
    ASSERT_EQ(pc::dos_write(first, "CC", 2).ax, 2);
    EXPECT_EQ(dir.read("Board/TEXT.DAT"), std::string(300, 'x') + "AABBCC");

    pc::dos_seek(second, 0, 10);
    ASSERT_EQ(pc::dos_write(second, "yy", 2).ax, 2);
    // The six bytes from offset 8 show "yy" at 10 and 11 with their neighbours untouched.
    EXPECT_EQ(dir.read("Board/TEXT.DAT").substr(8, 6), "xxyyxx");
}

}  // namespace
