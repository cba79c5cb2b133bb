/*
 * Checks the buffered record reader by comparing what it returns with what is on disk. Each record
 * carries its own number, so a wrong position shows up in the bytes read. Tests rewrite records on
 * disk after the buffer is filled: old bytes then prove that a read came from the buffer, and '#'
 * bytes that it came from the file. Results pass through the shared flag recfile_failed, which the
 * read helper turns into the text "failed".
 */
#include "support/record_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/dos/dos_memory.h"
#include "support/dos_memory.h"
#include "support_fixture.h"

namespace {

constexpr std::uint16_t Size = 8;

// Record i holds its number in its first two bytes, then six copies of its low byte.
std::string record(int i, char fill = 0) {
    // A fill of 0 means the record's own low byte; any other value replaces the six trailing bytes
    // but leaves the number intact.
    std::string r(Size, fill ? fill : static_cast<char>(i));
    r[0] = static_cast<char>(i & 0xFF);
    r[1] = static_cast<char>(i >> 8);
    return r;
}

class RecordFileTest : public ::testing::Test {
  protected:
    void SetUp() override { pc::reset_dos_memory(393216); }

    // Writes the records, then the tail as raw bytes, and returns the DOS name ready for
    // recfile_open.
    std::string make(int records, const std::string& tail = "") {
        std::string bytes;
        for (int i = 0; i < records; ++i) bytes += record(i);
        dir.put("nodes.dat", bytes + tail);
        return dir.dos("nodes.dat");
    }
    // Changes a record on disk behind the buffer's back.
    void overwrite(int i) {
        // Opening for both input and output keeps the existing contents; output alone would
        // truncate the file and lose the other records.
        std::fstream f(dir.host("nodes.dat"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff{i} * Size);
        f << record(i, '#');
    }
    std::string read(RecordFile& file) {
        std::string r(Size, '?');
        recfile_read(file, r.data());
        // The flag has to be looked at right after the read, since it is shared by all record
        // files.
        return recfile_failed ? "failed" : r;
    }

    ScratchDir dir;
};

}  // namespace

TEST_F(RecordFileTest, CapacityIsCutSoTheBufferStaysWithin65024Bytes) {
    struct Case {
        std::uint16_t capacity, record_size, kept;
    };
    // 65024 / 1000 is 65 whole records. With one-byte records the limit itself, 65024, is the
    // capacity, and a capacity of 0 stays 0.
    const Case cases[] = {{20, 53, 20}, {100, 1000, 65}, {65535, 1, 65024}, {0, 53, 0}};
    make(1);
    for (const Case& c : cases) {
        RecordFile file;
        recfile_open(file, dir.dos("nodes.dat"), c.capacity, c.record_size);
        EXPECT_EQ(file.capacity, c.kept);
        EXPECT_EQ(file.buffer_size, c.kept * c.record_size);
        EXPECT_TRUE(file.backward);
        recfile_close(file);
    }
}

TEST_F(RecordFileTest, MissingFileFailsQuietlyAndTakesNoMemory) {
    CapturedConsole console;
    std::uint32_t free_before = dos_largest_block();
    RecordFile file;
    recfile_open(file, dir.dos("none.dat"), 20, Size);
    EXPECT_TRUE(recfile_failed);
    EXPECT_EQ(file.buffer, nullptr);
    EXPECT_EQ(dos_largest_block(), free_before);
    EXPECT_EQ(read(file), "failed");
    // Closing must be harmless both after a failed open and when repeated.
    recfile_close(file);
    recfile_close(file);
    EXPECT_EQ(console.text, "");
}

TEST_F(RecordFileTest, ForwardReadingThenJumpsInsideAndPastTheBuffer) {
    RecordFile file;
    recfile_open(file, make(10, "abc"), 20, Size);  // a partial record at the end is no record
    ASSERT_FALSE(recfile_failed);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(read(file), record(i)) << i;
    EXPECT_EQ(read(file), "failed");

    RecordFile again;
    recfile_open(again, dir.dos("nodes.dat"), 20, Size);
    // Reading all ten records leaves them in the buffer, which has room for 20, before record 5
    // changes on disk.
    for (int i = 0; i < 10; ++i) read(again);
    overwrite(5);
    recfile_seek(again, 5);  // inside the buffer: nothing is read
    EXPECT_EQ(recfile_position(again), 5);
    EXPECT_EQ(read(again), record(5));
    recfile_close(again);

    // The failed read at 10 matters for the next step: going back to 5 afterwards yields the '#'
    // bytes, so the record is fetched from disk again.
    recfile_seek(file, 10);  // just after the records read: still nothing there
    EXPECT_EQ(read(file), "failed");
    recfile_seek(file, 5);
    EXPECT_EQ(read(file), record(5, '#'));
    EXPECT_EQ(recfile_position(file), 6);
    recfile_close(file);
}

TEST_F(RecordFileTest, BackwardJumpKeepsAQuarterOfTheBufferBeforeTheRecord) {
    RecordFile file;
    recfile_open(file, make(200), 20, Size);
    recfile_seek(file, 110);  // forward jump: reading goes on from 110
    EXPECT_EQ(read(file), record(110));
    EXPECT_EQ(file.first_record, 110);
    EXPECT_FALSE(file.backward);

    recfile_seek(file, 100);
    EXPECT_EQ(read(file), record(100));
    // A quarter of 20 records is 5, so the window starts at 100 - 5 = 95 and runs to 114.
    EXPECT_EQ(file.first_record, 95);
    EXPECT_EQ(file.count, 20);
    // Changed only after the window is loaded, so the old bytes expected below can come from
    // nowhere but the buffer.
    for (int i = 95; i < 100; ++i) overwrite(i);
    for (int i = 99; i >= 95; --i) {  // stepping back is served from the buffer
        recfile_seek(file, static_cast<std::uint16_t>(i));
        EXPECT_EQ(read(file), record(i)) << i;
    }
    recfile_seek(file, 94);
    EXPECT_EQ(read(file), record(94));
    // 94 lies just before the window, which is refilled from 94 - 5 = 89. Record 95 is inside the
    // new window and now shows its changed bytes.
    EXPECT_EQ(file.first_record, 89);
    EXPECT_EQ(read(file), record(95, '#'));
    recfile_close(file);
}

TEST_F(RecordFileTest, BackwardRefillNearTheEndHoldsOnlyWhatTheFileHas) {
    RecordFile file;
    recfile_open(file, make(12), 8, Size);
    recfile_seek(file, 30);
    EXPECT_EQ(read(file), "failed");
    // A quarter of 8 is 2, hence 11 - 2 = 9.
    recfile_seek(file, 11);  // backward: the window starts at 9 and holds 9 to 11
    EXPECT_EQ(read(file), record(11));
    EXPECT_EQ(file.first_record, 9);
    EXPECT_EQ(file.count, 3);
    EXPECT_EQ(read(file), "failed");
    recfile_close(file);
}

TEST_F(RecordFileTest, CloseGivesTheBufferBack) {
    std::uint32_t free_before = dos_largest_block();
    RecordFile file;
    recfile_open(file, make(3), 20, 53);
    // 20 records of 53 bytes are 1060 bytes, rounded up to 1072, and the 16-byte header makes
    // 1088.
    EXPECT_EQ(dos_largest_block(), free_before - 1088);  // 67 paragraphs and a header
    recfile_close(file);
    EXPECT_EQ(file.buffer, nullptr);
    EXPECT_EQ(dos_largest_block(), free_before);
    recfile_close(file);
}
