/*
 * Exercises the handle-based file calls against real files in a scratch directory, with console
 * output captured and, where waiting matters, a clock that moves on with each reading. The calls
 * share state that outlives a single call: the last file name given, the last error, the result
 * word, the short-write flag and the names of files given up on. A report line takes its file name
 * from that state, so the order of calls within a test matters. Tests of repeated opens call
 * init_dos_file_calls first to start with no name given up on.
 */
#include "support/dos_file_calls.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/timing.h"
#include "support_fixture.h"
#include "tests/platform/dos/file_holder.h"
#include "tests/platform/dos/file_size_limit.h"
#include "tests/platform/machine/clock_fixture.h"

namespace {

using std::chrono::milliseconds;

// Writes the file from the host side, then opens it for reading and writing (mode 2). The caller
// closes the handle.
std::int16_t create_with(const ScratchDir& dir, const std::string& name, const std::string& bytes) {
    dir.put(name, bytes);
    return handle_open(dir.dos(name), 2);
}

}  // namespace

TEST(DosFileCalls, MissingFileOpensSilentlyAtOnce) {
    ScratchDir dir;
    CapturedConsole console;
    SteppingClock pc_clock(2026, 1, 5, 12, 0, 0, 0, milliseconds(50));
    const auto start = pc_clock.now();
    EXPECT_EQ(handle_open(dir.dos("absent.dat"), 0), -1);
    EXPECT_EQ(pc_clock.now(), start);  // no wait: the clock was never read
    EXPECT_EQ(console.text, "");
    EXPECT_EQ(last_dos_error(), pc::dos_error::FileNotFound);
    EXPECT_EQ(current_file_name(), dir.dos("absent.dat"));
}

TEST(DosFileCalls, NameRuleCutsTrimsAndMakesEmptyNamesNul) {
    CapturedConsole console;
    // A name of blanks and tabs trims to nothing and becomes the Nul device, which opens like a
    // file.
    std::int16_t nul = handle_open(" \t  ", 0);
    EXPECT_NE(nul, -1);
    EXPECT_EQ(current_file_name(), "Nul");
    handle_close(nul);
    // The 60 letters and 4 blanks make up the 64 characters kept. The cut removes "xyz", and
    // trimming then removes the blanks. Trimming first would find no trailing blank to remove, and
    // the cut would leave a name ending in four of them.
    file_delete(std::string(60, 'n') + "    xyz");  // cut to 64 first, then trimmed
    EXPECT_EQ(current_file_name(), std::string(60, 'n'));
    EXPECT_EQ(console.text, "");
}

TEST(DosFileCalls, ReportLinesNameErrorFileAndOperation) {
    ScratchDir dir;
    dir.put("data.txt", "x");
    std::filesystem::create_directory(dir.host("sub"));
    CapturedConsole console;

    EXPECT_EQ(handle_create(dir.dos("nodir/new.txt")), -1);
    // A directory of that name is in the way, which gives ACCESS DENIED. It is also the last name
    // given, so the reports for handle 77 below show it.
    EXPECT_EQ(handle_create(dir.dos("sub")), -1);
    char buffer[10];
    // Handle 77 was not opened here. Its error, 6, has no text of its own and appears as a number.
    EXPECT_EQ(handle_read(77, buffer, 10), -1);  // the name shown is the last one given
    std::uint8_t byte = 0;
    handle_write(77, &byte, 1);
    EXPECT_TRUE(short_write());
    handle_seek(77, 0, 0, 0);
    handle_seek_record(77, 1, 1, 0);
    std::string sub = dir.dos("sub");
    EXPECT_EQ(console.text, " DOS error [DIR NOT FOUND] on file [" + dir.dos("nodir/new.txt") +
                                "] during [CREAT]\r\n"
                                " DOS error [ACCESS DENIED] on file [" +
                                sub +
                                "] during [CREAT]\r\n"
                                " DOS error [6] on file [" +
                                sub + "] during [READ]\r\n" + " DOS error [6] on file [" + sub +
                                "] during [WRITE]\r\n" + " DOS error [6] on file [" + sub +
                                "] during [LSEEK]\r\n" + " DOS error [6] on file [" + sub +
                                "] during [RSEEK]\r\n");
    EXPECT_EQ(handle_position() & 0xFFFF, 0xFFFFu);  // the result word of a report is -1
    EXPECT_EQ(last_dos_error(), pc::dos_error::InvalidHandle);
}

TEST(DosFileCalls, TooManyOpenFilesIsNamedAndCloseAndDeleteNeverReport) {
    ScratchDir dir;
    dir.put("a", "");
    CapturedConsole console;
    std::vector<std::int16_t> handles;
    // Opens files until the handles run out. The bound of 40 ends the loop if no limit is met, and
    // the assertion after it then fails.
    for (int i = 0; i < 40; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        std::int16_t h = handle_create(dir.dos(name));
        if (h == -1) break;
        handles.push_back(h);
    }
    ASSERT_LT(handles.size(), 40u);
    EXPECT_NE(console.text.find("[TOO MANY OPEN FILES]"), std::string::npos);
    console.text.clear();
    for (std::int16_t h : handles) handle_close(h);
    // Closing a handle twice, closing -1 and deleting a missing file must all stay silent.
    handle_close(handles.front());
    handle_close(-1);
    file_delete(dir.dos("never-there"));
    file_delete(dir.dos("a"));
    EXPECT_EQ(console.text, "");
    EXPECT_FALSE(std::filesystem::exists(dir.host("a")));
}

TEST(DosFileCalls, CreateTruncatesReadWriteAndPosition) {
    ScratchDir dir;
    dir.put("out.dat", "old contents");
    std::int16_t h = handle_create(dir.dos("out.dat"));
    ASSERT_NE(h, -1);
    handle_write(h, "hello", 5);
    EXPECT_FALSE(short_write());
    // Back to offset 1, counted from the start of the file. Of the 8 bytes asked for below, the 4
    // that remain are read, and the next read gives 0 for the end of the file, not an error.
    handle_seek(h, 0, 1, 0);
    EXPECT_EQ(handle_position(), 1u);
    char got[8] = {};
    EXPECT_EQ(handle_read(h, got, sizeof got), 4);
    EXPECT_EQ(std::string(got, 4), "ello");
    EXPECT_EQ(handle_read(h, got, sizeof got), 0);
    handle_close(h);
    EXPECT_EQ(dir.get("out.dat"), "hello");
}

TEST(DosFileCalls, SeekRecordUsesTheWholeProduct) {
    ScratchDir dir;
    std::int16_t h = create_with(dir, "recs", "");
    // 1000 * 128 = 128000 needs more than 16 bits; a product cut to a word would be 62464. The
    // file is empty, so this also shows that a seek may go past its end.
    handle_seek_record(h, 1000, 128, 0);
    EXPECT_EQ(handle_position(), 128000u);
    // The largest product of two words, 4294836225, still fits in 32 bits.
    handle_seek_record(h, 65535, 65535, 0);
    EXPECT_EQ(handle_position(), 65535u * 65535u);
    handle_close(h);
}

// Something that is no file (a FIFO) is refused with error 5 on every try.
std::string refused_name(const ScratchDir& dir) {
    mkfifo(dir.host("nodes").c_str(), 0666);
    return dir.dos("nodes");
}

std::string reports(const std::string& name, int count) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += " DOS error [ACCESS DENIED] on file [" + name + "] during [OPEN]\r\n";
    return lines;
}

// A file polled again and again is given up on after its tries: a later open fails at
// once, without a report, with the same error, until a new run.
TEST(DosFileCalls, AnOpenThatFailedEveryTryIsNotTriedAgain) {
    init_dos_file_calls();
    ScratchDir dir;
    const std::string nodes = refused_name(dir);
    SteppingClock pc_clock(2026, 1, 5, 12, 0, 0, 0, milliseconds(50));
    CapturedConsole console;
    EXPECT_EQ(handle_open(nodes, 0), -1);
    EXPECT_EQ(console.text, reports(nodes, 5));

    // Leaves "file not found" as the last error, so the access-denied error checked below must
    // have been set again by the refused open and is not left over from the first one.
    EXPECT_EQ(handle_open(dir.dos("absent"), 0), -1);  // another name, another error
    const auto before = pc_clock.now();
    // The mode differs from the first open's: a file is given up on by its name, whatever the
    // mode.
    EXPECT_EQ(handle_open(nodes, 2), -1);
    EXPECT_EQ(pc_clock.now(), before) << "no wait";
    EXPECT_EQ(console.text, reports(nodes, 5)) << "no report";
    EXPECT_EQ(last_dos_error(), pc::dos_error::AccessDenied);
    EXPECT_EQ(current_file_name(), nodes);

    // Forgets the names given up on. With a plain file now in the FIFO's place, the same name
    // opens.
    init_dos_file_calls();
    std::filesystem::remove(dir.host("nodes"));
    dir.put("nodes", "x");
    const std::int16_t h = handle_open(nodes, 0);
    EXPECT_NE(h, -1);
    handle_close(h);
}

// The waits between the tries report every poll, with the second of the open's first wait.
// What answers may use files of its own; the open keeps its name and result.
TEST(DosFileCalls, EveryPollOfTheWaitsBetweenTriesIsReported) {
    init_dos_file_calls();
    ScratchDir dir;
    const std::string nodes = refused_name(dir);
    SteppingClock pc_clock(2026, 1, 5, 12, 0, 0, 0, milliseconds(50));
    // The hook below captures nothing, so what it uses must have static storage. The statics are
    // assigned again on each run of the test.
    static CapturedConsole* console = nullptr;
    CapturedConsole captured;
    console = &captured;
    static std::string missing;
    missing = dir.dos("absent");
    struct Check {
        std::int32_t started_s;
        std::size_t reports;
    };
    static std::vector<Check> checks;
    checks.clear();
    // Each check notes the start second it was given and the report lines written so far, which is
    // the number of tries already made. The open of a missing file then overwrites the current
    // name and the last error, which the outer open must put back.
    OnWait = [](std::int32_t started_s) {
        const std::string& text = console->text;
        checks.push_back(
            {started_s, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'))});
        EXPECT_EQ(handle_open(missing, 0), -1);
    };
    // Clears the hook on every way out, including a failed ASSERT, which returns early. Left in
    // place, it would use a console that no longer exists.
    struct Unhook {
        ~Unhook() {
            OnWait = nullptr;
            console = nullptr;
        }
    } unhook;

    EXPECT_EQ(handle_open(nodes, 0), -1);
    EXPECT_EQ(captured.text, reports(nodes, 5));
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks.front().reports, 1u) << "the first check comes after the first try";
    EXPECT_EQ(checks.back().reports, 5u) << "and the last in the wait after the fifth";
    // Noon is second 43200. The first wait starts within that second, and the later waits must
    // hand on the same value and not their own start.
    EXPECT_EQ(checks.front().started_s, 12 * 3600);
    for (const Check& c : checks) EXPECT_EQ(c.started_s, checks.front().started_s);
    EXPECT_EQ(last_dos_error(), pc::dos_error::AccessDenied);
    EXPECT_EQ(current_file_name(), nodes);

    checks.clear();
    EXPECT_EQ(handle_open(nodes, 0), -1);
    EXPECT_TRUE(checks.empty()) << "given up on: no wait";
}

TEST(DosFileCalls, ShortWriteOnAFullDiskIsNotReported) {
    ScratchDir dir;
    CapturedConsole console;
    std::int16_t h = create_with(dir, "full.dat", "");
    ASSERT_NE(h, -1);
    char bytes[100] = {};
    // 40 of the 100 bytes fit. A full disk is told through short_write() alone, so the caller has
    // to ask after writing.
    const FileSizeLimit full_disk(40);
    handle_write(h, bytes, sizeof bytes);
    EXPECT_TRUE(short_write());
    EXPECT_EQ(console.text, "");
    handle_close(h);
}

TEST(DosFileCalls, FileExistsSeesEveryKindOfEntry) {
    ScratchDir dir;
    dir.put("plain.txt", "");
    dir.put(".hid", "");
    std::filesystem::create_directory(dir.host("folder"));
    // The file on the host is in lower case, so the name is matched without regard to case.
    EXPECT_TRUE(file_exists(dir.dos("PLAIN.TXT")));
    EXPECT_TRUE(file_exists(dir.dos(".hid")));
    EXPECT_TRUE(file_exists(dir.dos("folder")));
    EXPECT_FALSE(file_exists(dir.dos("missing")));
}

// Each case opens a file, seeks to its text end and compares the position. Of the marks at 290 and
// 295 the first counts, so an append overwrites both the mark and what follows it. A file without
// a mark, or an empty one, gives its length.
TEST(DosFileCalls, SeekTextEndStopsOnTheFirstCtrlZOfTheLastBlock) {
    struct Case {
        std::string bytes;
        std::uint32_t position;
    };
    std::string with_mark(300, 'x');
    with_mark[290] = 0x1A;
    with_mark[295] = 0x1A;
    std::string early_mark(300, 'x');
    early_mark[10] = 0x1A;  // not in the last block: appending goes to the end
    const Case cases[] = {
        {with_mark, 290},  {std::string(300, 'x'), 300},          {"", 0},
        {early_mark, 300}, {std::string(256, 'y') + "\x1A", 256},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        std::int16_t h = create_with(dir, "text", c.bytes);
        handle_seek_text_end(h);
        // A move of 0 from the current position (origin 1) changes nothing and makes
        // handle_position() give the place the search stopped at.
        handle_seek(h, 0, 0, 1);
        EXPECT_EQ(handle_position(), c.position) << c.bytes.size();
        handle_close(h);
    }
}

// A last block that cannot be read (here a handle for writing only) has no mark to find:
// appending goes to the end, over none of the text.
TEST(DosFileCalls, SeekTextEndOfAnUnreadableBlockIsTheEnd) {
    ScratchDir dir;
    CapturedConsole console;
    std::string text(300, 'x');
    text[290] = 0x1A;
    dir.put("text", text);
    // Mode 1 allows writing but not reading, so the search for the mark fails with a report. The
    // Ctrl-Z at 290 stays in the text, and "new" goes in at 300.
    std::int16_t h = handle_open(dir.dos("text"), 1);
    handle_seek_text_end(h);
    handle_write(h, "new", 3);
    handle_close(h);
    EXPECT_EQ(dir.get("text"), text + "new");
    EXPECT_NE(console.text.find("during [READ]"), std::string::npos) << console.text;
}

// A text file beyond 16 MiB whose last block holds a Ctrl-Z: an append must replace the
// mark, not land in the file's first 16 MiB.
TEST(DosFileCalls, SeekTextEndUsesTheWhole32BitPosition) {
    ScratchDir dir;
    constexpr std::uint32_t Size = 0x01000000 + 0x300;  // 16 MiB and 768 bytes
    dir.put("big.log", "");
    // Grows the file with zero bytes, which the checks below rely on.
    std::filesystem::resize_file(dir.host("big.log"), Size);
    {
        std::fstream f(dir.host("big.log"), std::ios::in | std::ios::out | std::ios::binary);
        // Of the last 20 bytes, "line" and its line end take 6, the mark is the seventh and 13
        // zeros follow. The append starts on the mark and writes 6 bytes, so 8 zeros remain and
        // the length stays the same.
        f.seekp(Size - 20);
        f << "line\r\n\x1A";
    }
    std::int16_t h = handle_open(dir.dos("big.log"), 2);
    handle_seek_text_end(h);
    handle_write(h, "next\r\n", 6);
    handle_close(h);
    EXPECT_EQ(std::filesystem::file_size(dir.host("big.log")), Size);
    std::ifstream in(dir.host("big.log"), std::ios::binary);
    std::string tail(20, 'x');
    in.seekg(Size - 20);
    in.read(tail.data(), 20);
    EXPECT_EQ(tail, "line\r\nnext\r\n" + std::string(8, '\0'));
    std::string low(6, 'x');  // where a 24-bit position would have put it
    in.seekg(0x300);
    in.read(low.data(), 6);
    EXPECT_EQ(low, std::string(6, '\0'));
}

// Opens share the file with the other nodes.
TEST(DosFileCalls, OpenLetsOtherProgramsShareTheFile) {
    ScratchDir dir;
    dir.put("users", "records");
    std::int16_t h = handle_open(dir.dos("users"), 2);
    ASSERT_NE(h, -1);
    // Asks for reading and writing while our handle is still open; a sharing mode that denied
    // either would make this open fail.
    FileHolder other_node(dir.dos("users"), pc::open_mode::DenyNone | pc::open_mode::ReadWrite);
    EXPECT_TRUE(other_node.holds()) << other_node.answer();
    handle_close(h);
}

// Another process holds the file with deny-all sharing: five tries, each reported, three
// seconds of the PC's clock apart, then -1. The clock runs 50 ms a reading.
TEST(DosFileCalls, OpenOfAHeldFileIsRetriedFiveTimes) {
    ScratchDir dir;
    dir.put("held.dat", "busy");
    FileHolder holder(dir.dos("held.dat"), pc::open_mode::DenyAll);
    ASSERT_TRUE(holder.holds()) << holder.answer();

    SteppingClock pc_clock(2026, 1, 5, 12, 0, 0, 0, milliseconds(50));
    CapturedConsole console;
    // Stamps each console write with the stepped time, so the gaps between reports measure the
    // waits. At 50 ms a reading, three seconds pass after 60 readings.
    console.clock = [&] { return pc_clock.now(); };
    EXPECT_EQ(handle_open(dir.dos("held.dat"), 0), -1);
    // Taken right after the open returns, as every further reading would move the clock on.
    const auto last_wait_end = pc_clock.now();
    holder.release();

    std::string line =
        " DOS error [ACCESS DENIED] on file [" + dir.dos("held.dat") + "] during [OPEN]\r\n";
    EXPECT_EQ(console.text, line + line + line + line + line);
    ASSERT_EQ(console.write_times.size(), 5u);
    for (std::size_t i = 1; i < 5; ++i) {
        auto gap = console.write_times[i] - console.write_times[i - 1];
        EXPECT_GE(gap, milliseconds(3000));
        EXPECT_LE(gap, milliseconds(3150));  // a tick and a reading at most
    }
    // The fifth try is followed by a full wait as well, before -1 comes back.
    EXPECT_GE(last_wait_end - console.write_times[4], milliseconds(3000));
}
