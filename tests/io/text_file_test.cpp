#include "io/text_file.h"

#include <errno.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/host/host_failure.h"
#include "tests/io/io_fixture.h"
#include "tests/platform/dos/failing_disk.h"
#include "tests/platform/dos/file_size_limit.h"

namespace {

class TextFileTest : public IoTest {
  protected:
    static void append_to(TextFile& f, const char* name) {
        assign_text(f, name);
        ASSERT_EQ(append_text(f), 0);
    }
    std::vector<std::string> read_all(std::size_t max = 255) {
        TextFile f;
        assign_text(f, "IN.TXT");
        EXPECT_EQ(reset_text(f), 0);
        std::vector<std::string> lines;
        while (!text_eof(f)) {
            LString<255> line;
            EXPECT_EQ(read_text_line(f, line, max), 0);
            lines.push_back(line.str());
        }
        EXPECT_EQ(close_text(f), 0);
        return lines;
    }
};

struct LineCase {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(TextFileTest, LinesEndAtCrLfLfOrCrAndTheFileAtCtrlZ) {
    const std::string long_line(300, 'x');
    const std::vector<LineCase> cases{
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\rtwo\r", {"one", "two"}},
        {"one\r\n\r\nthree", {"one", "", "three"}},  // unterminated last line
        {"one\r\n\x1a"
         "after",
         {"one"}},
        {"", {}},
        {long_line + "\r\nnext\r\n", {long_line.substr(0, 255), "next"}},
        {std::string(127, 'a') + "\r\nb", {std::string(127, 'a'), "b"}},  // CR LF split by a block
    };
    for (const LineCase& c : cases) {
        put("IN.TXT", c.bytes);
        EXPECT_EQ(read_all(), c.lines) << c.bytes.substr(0, 20);
    }
}

TEST_F(TextFileTest, ALineLongerThanMaxKeepsItsStartAndSkipsTheRest) {
    put("IN.TXT", "1;33;44;5\r\n1;31\r\n");
    EXPECT_EQ(read_all(8), (std::vector<std::string>{"1;33;44;", "1;31"}));
}

TEST_F(TextFileTest, CharactersComeAsTheyStandLineEndsIncluded) {
    put("IN.TXT", "a\r\nb");
    TextFile f;
    assign_text(f, "IN.TXT");
    ASSERT_EQ(reset_text(f), 0);
    std::string got;
    while (!text_eof(f)) {
        std::uint8_t ch = 0;
        ASSERT_EQ(read_text_char(f, ch), 0);
        got += static_cast<char>(ch);
    }
    EXPECT_EQ(got, "a\r\nb");
    EXPECT_EQ(close_text(f), 0);
}

TEST_F(TextFileTest, OutputReachesTheDiskInBlocksOf128AndAtClose) {
    TextFile f;
    assign_text(f, "OUT.TXT");
    ASSERT_EQ(rewrite_text(f), 0);
    ASSERT_EQ(write_text(f, std::string(200, 'z')), 0);
    EXPECT_EQ(get("OUT.TXT").size(), 128u);
    ASSERT_EQ(write_text_line(f, "end"), 0);
    ASSERT_EQ(close_text(f), 0);
    EXPECT_EQ(get("OUT.TXT"), std::string(200, 'z') + "end\r\n");
}

// The host may tell only at the close that written bytes are lost: a failed close of a file
// written to is the close's I/O result (here a handle already gone, DOS error 6); a file
// only read loses nothing by it.
TEST_F(TextFileTest, AFailedCloseOfAWrittenFileIsAFailure) {
    put("IN.TXT", "line\r\n");
    TextFile written;
    TextFile read;
    assign_text(written, "OUT.TXT");
    assign_text(read, "IN.TXT");
    ASSERT_EQ(rewrite_text(written), 0);
    ASSERT_EQ(reset_text(read), 0);
    pc::dos_close(static_cast<std::uint16_t>(written.Handle));
    pc::dos_close(static_cast<std::uint16_t>(read.Handle));
    EXPECT_EQ(close_text(written), pc::dos_error::InvalidHandle);
    EXPECT_EQ(close_text(read), 0);
}

TEST_F(TextFileTest, AppendWritesOverTheFirstCtrlZOfTheLastBlock) {
    // A Ctrl-Z before the last block does not count.
    const std::string head = std::string(60, 'h') + "\x1a" + std::string(69, 'h');
    put("LOG", head + "tail\x1a\x1a");
    TextFile f;
    assign_text(f, "LOG");
    ASSERT_EQ(append_text(f), 0);
    ASSERT_EQ(write_text_line(f, "new"), 0);
    ASSERT_EQ(close_text(f), 0);
    EXPECT_EQ(get("LOG"), head + "tailnew\r\n");
}

// Padding of Ctrl-Z bytes is covered by what follows, however many lines it takes: none
// of it is left inside the new text, where DOS readers would stop.
TEST_F(TextFileTest, AppendedLinesCoverThePaddingAfterTheMark) {
    const std::string padding(100, '\x1a');
    for (int count : {3, 20}) {
        SCOPED_TRACE(count);
        put("CAPTURE", "text\r\n" + padding);
        TextFile f;
        assign_text(f, "CAPTURE");
        ASSERT_EQ(append_text(f), 0);
        std::string lines;
        for (int i = 10; i < 10 + count; ++i) {
            const std::string line = "line " + std::to_string(i);
            ASSERT_EQ(write_text_line(f, line), 0);
            lines += line + "\r\n";
        }
        ASSERT_EQ(close_text(f), 0);
        // What is left of the padding past the last line still ends the text.
        const std::string left(lines.size() < padding.size() ? padding.size() - lines.size() : 0,
                               '\x1a');
        EXPECT_EQ(get("CAPTURE"), std::string("text\r\n").append(lines).append(left));
    }
}

// A block goes where the text ends at the moment it is written, in one piece: after the
// block of another node that opened the file later but wrote first, mark or no mark.
TEST_F(TextFileTest, ABlockFollowsEverythingWrittenBeforeIt) {
    for (const std::string& end : {std::string(), std::string("\x1a\x1a")}) {
        SCOPED_TRACE(end.size());
        put("ANSWERS", "old\r\n" + end);
        TextFile early;
        TextFile late;
        append_to(early, "ANSWERS");
        append_to(late, "ANSWERS");
        std::string one;
        std::string two;
        add_text_line(one, "late 1");
        add_text_line(one, "late 2");
        add_text_line(two, "early 1");
        add_text_line(two, "early 2");
        ASSERT_EQ(write_text_block(late, one), 0);
        ASSERT_EQ(write_text_block(early, two), 0);
        ASSERT_EQ(close_text(late), 0);
        ASSERT_EQ(close_text(early), 0);
        EXPECT_EQ(get("ANSWERS"), std::string("old\r\n").append(one).append(two));
    }
}

std::string block_of(std::initializer_list<std::string_view> lines) {
    std::string block;
    for (std::string_view line : lines) add_text_line(block, line);
    return block;
}

// A block the disk does not take whole is taken out again under the lock: the file ends as
// before, so the next block follows the last whole one. A disk that only refuses to grow
// takes the old bytes back over the mark; one that refuses every write leaves the text
// whole and ends it where the mark was. A short write is failure 101 (DOS reports none);
// a write that DOS fails outright gives its error. The host's reason names the file.
TEST_F(TextFileTest, ABlockTheDiskDoesNotTakeWholeIsTakenOutAgain) {
    enum class Disk { Grows, Refuses };
    struct DiskCase {
        const char* what;
        Disk disk;
        std::size_t room;  // bytes the disk takes of the block
        int error;         // a refusing disk's error
        std::uint16_t result;
    };
    const DiskCase disks[] = {
        {"a short write", Disk::Grows, 40, 0, io_result::DiskWriteError},
        {"no room at all", Disk::Grows, 0, 0, io_result::DiskWriteError},
        {"a short write, then no space", Disk::Refuses, 40, ENOSPC, io_result::DiskWriteError},
        {"no space", Disk::Refuses, 0, ENOSPC, io_result::DiskWriteError},
        {"a short write, then a broken disk", Disk::Refuses, 40, EIO, io_result::DiskWriteError},
        {"a broken disk", Disk::Refuses, 0, EIO, pc::dos_error::WriteFault},
    };
    const std::string text = block_of({"old 1", "old 2"});
    const std::string block = block_of({std::string(40, 'q'), std::string(40, 'a')});
    const std::string next = block_of({"next 1", "next 2"});
    for (const std::string& end : {std::string(), std::string("\x1a"), std::string(10, '\x1a')}) {
        for (const DiskCase& c : disks) {
            SCOPED_TRACE(std::string(c.what) +
                         ", Ctrl-Z bytes at the end: " + std::to_string(end.size()));
            put("ANSWERS", text + end);
            TextFile f;
            append_to(f, "ANSWERS");
            {
                std::optional<FileSizeLimit> grows;
                std::optional<FailingDisk> refuses;
                if (c.disk == Disk::Grows) grows.emplace(text.size() + end.size() + c.room);
                if (c.disk == Disk::Refuses) refuses.emplace(c.room, c.error);
                EXPECT_EQ(write_text_block(f, block), c.result);
            }
            const bool mark_back = c.disk == Disk::Grows;
            EXPECT_EQ(get("ANSWERS"), text + (mark_back ? end : ""));
            EXPECT_EQ(pc::last_host_call_name(), "ANSWERS");
            if (c.error != 0) {
                EXPECT_NE(pc::host_failure("ANSWERS").find(std::strerror(c.error)),
                          std::string::npos);
            }
            ASSERT_EQ(close_text(f), 0);

            append_to(f, "ANSWERS");
            ASSERT_EQ(write_text_block(f, next), 0);
            ASSERT_EQ(close_text(f), 0);
            EXPECT_EQ(get("ANSWERS"), text + next);
        }
    }
}

TEST_F(TextFileTest, AppendCreatesAMissingFile) {
    TextFile f;
    assign_text(f, "NEW.LOG");
    ASSERT_EQ(append_text(f), 0);
    ASSERT_EQ(write_text_line(f, "first"), 0);
    ASSERT_EQ(close_text(f), 0);
    EXPECT_EQ(get("NEW.LOG"), "first\r\n");
}

TEST_F(TextFileTest, AnAppendThatCannotOpenAHeldFileLeavesItsContents) {
    put("HELD.LOG", "precious\r\n");
    pc::DosResult holder =
        pc::dos_open("HELD.LOG", pc::open_mode::ReadWrite | pc::open_mode::DenyAll);
    ASSERT_FALSE(holder.failed);
    // The clock runs 100 ms a reading; the holder lets go after the last of the open's
    // retries, before it gives up.
    const auto start = clock_now();
    auto now = start;
    bool held = true;
    pc::set_clock_source([&] {
        now += std::chrono::milliseconds(100);
        if (held && now - start > std::chrono::seconds(13)) {
            pc::dos_close(holder.ax);
            held = false;
        }
        return now;
    });
    TextFile f;
    assign_text(f, "HELD.LOG");
    EXPECT_NE(append_text(f), 0);
    EXPECT_FALSE(held);
    EXPECT_EQ(get("HELD.LOG"), "precious\r\n");
}

TEST_F(TextFileTest, TwoAppendersOpenAtOnceLoseNoLine) {
    put("SHARED.LOG", "old\r\n");
    TextFile a;
    TextFile b;
    append_to(a, "SHARED.LOG");
    append_to(b, "SHARED.LOG");
    ASSERT_EQ(write_text_line(a, "from a 1"), 0);
    ASSERT_EQ(write_text_line(b, "from b 1"), 0);
    ASSERT_EQ(write_text_line(a, "from a 2"), 0);
    ASSERT_EQ(close_text(b), 0);
    ASSERT_EQ(close_text(a), 0);
    EXPECT_EQ(get("SHARED.LOG"), "old\r\nfrom a 1\r\nfrom b 1\r\nfrom a 2\r\n");
}

TEST_F(TextFileTest, AnAppendedLineGoesOutInOneWrite) {
    TextFile f;
    assign_text(f, "ANSWERS");
    ASSERT_EQ(append_text(f), 0);
    ASSERT_EQ(write_text(f, "Q: "), 0);
    ASSERT_EQ(write_text_line(f, std::string(200, 'q')), 0);
    EXPECT_EQ(get("ANSWERS"), "Q: " + std::string(200, 'q') + "\r\n");  // before the close
    ASSERT_EQ(close_text(f), 0);
}

TEST_F(TextFileTest, FailuresGiveTheirNumbers) {
    TextFile f;
    assign_text(f, "MISSING.TXT");
    EXPECT_EQ(reset_text(f), 2);
    EXPECT_EQ(text_io_result(), 2);
    LString<255> line = "stale";
    EXPECT_EQ(read_text_line(f, line), io_result::FileNotOpen);
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(write_text(f, "x"), io_result::FileNotOpen);
    EXPECT_EQ(close_text(f), io_result::FileNotOpen);

    put("IN.TXT", "x");
    assign_text(f, "IN.TXT");
    ASSERT_EQ(reset_text(f), 0);
    EXPECT_EQ(write_text(f, "x"), io_result::NotOpenForOutput);
    EXPECT_EQ(close_text(f), 0);
}

TEST_F(TextFileTest, AFullDiskIsAFailedWriteNotASuccess) {
    TextFile f;
    assign_text(f, "FULL.TXT");
    ASSERT_EQ(append_text(f), 0);
    ASSERT_EQ(write_text(f, "short"), 0);  // still in the buffer
    const FileSizeLimit full_disk(0);
    EXPECT_NE(close_text(f), 0);
}

TEST_F(TextFileTest, TheNameKeepsItsFirst64Characters) {
    TextFile f;
    assign_text(f, std::string(70, 'N'));
    EXPECT_EQ(f.name(), std::string(64, 'N'));
    EXPECT_EQ(f.Handle, -1);
    EXPECT_EQ(f.Mode, TextMode::Closed);
}

TEST_F(TextFileTest, ACheckedFailureIsARunTimeErrorOfThatNumber) {
    try {
        io_check(5);
        FAIL() << "io_check returned";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.code, 5);
    }
    EXPECT_TRUE(pc::recorded_runtime_error().recorded);
    EXPECT_EQ(pc::recorded_runtime_error().number, 5);
    io_check(0);
}

}  // namespace
