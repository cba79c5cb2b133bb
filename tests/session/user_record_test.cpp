/*
 * Reads and writes single records of a USERS file and checks that the other records stay as they
 * were. Record numbers start at 1, so record n begins at (n - 1) * userrec::Size. Each test makes
 * its own BoardFiles, so a write in one does not reach the next.
 */
#include "session/user_record.h"

#include <gtest/gtest.h>

#include "tests/session/board_files.h"

namespace {

const std::vector<UserImage> ThreeUsers = {sample_user(1), sample_user(2), sample_user(3)};

TEST(UserRecord, ReadsTheNumberedRecordWhole) {
    BoardFiles board(ThreeUsers);
    UserImage read;
    load_user_record(read, 3);
    EXPECT_EQ(read.bytes, sample_user(3).bytes);
    load_user_record(read, 1);
    EXPECT_EQ(read.bytes, sample_user(1).bytes);
}

TEST(UserRecord, WritesInPlaceAndLeavesTheOthers) {
    BoardFiles board(ThreeUsers);
    UserImage changed = sample_user(2);
    changed.set_u8(userrec::SecurityLevel, 50);
    save_user_record(changed, 2);
    EXPECT_EQ(board.users(), users_bytes({sample_user(1), changed, sample_user(3)}));
}

TEST(UserRecord, RecordsOutsideTheFileRangeAreNeverWritten) {
    BoardFiles board(ThreeUsers);
    // Zero has no place in the file, as its offset would be negative; 8000 and above are refused
    // too.
    for (std::uint16_t number : {0, 8000, 8001, 65535}) save_user_record(sample_user(9), number);
    EXPECT_EQ(board.users(), users_bytes(ThreeUsers));
    // 7999 is the last record PCBoard can have: written, the file grows to hold it.
    save_user_record(sample_user(9), 7999);
    // The file held three records, and writing number 7999 stretches it to 7999 records.
    EXPECT_EQ(board.users().size(), 7999u * userrec::Size);
    // 7998 records come before number 7999.
    EXPECT_EQ(board.users().substr(7998u * userrec::Size), users_bytes({sample_user(9)}));
}

TEST(UserRecord, AMissingFileAtExitIsPassedOverAndNotCreated) {
    BoardFiles board(ThreeUsers);
    std::filesystem::remove(board.dir.host("USERS"));
    save_user_record(sample_user(1), 1);
    EXPECT_FALSE(std::filesystem::exists(board.dir.host("USERS")));
}

}  // namespace
