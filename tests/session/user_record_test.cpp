/*
 * Checks reading and writing single records of USERS by number, against real files in the test's
 * directory. A load takes the record number and, optionally, the name the record must carry; when
 * the file or the name does not fit, it ends the program with code 99 and a line in "$door.err". A
 * save reports its failure in the same file but returns to its caller. The tests compare the whole
 * file or the neighbouring records afterwards, so a write at a wrong offset shows up.
 */
#include "session/user_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/dos/file_size_limit.h"
#include "tests/session/session_board.h"

namespace {

constexpr const char* Unreadable = " Error: Error reading USER record\r\n";

class UserRecordFile : public SessionBoard {
  protected:
    // Record number of a USERS file of count records, all zero bytes but that one, which
    // is sample_user(number); the rest of the file costs nothing on the disk.
    void sparse_users(std::uint32_t count, std::uint16_t number) {
        // Creates or empties the file first, so that the bytes resize_file adds are zeros with
        // nothing left from an earlier round.
        write_file("USERS", "");
        std::filesystem::resize_file(path("USERS"), std::uintmax_t{count} * userrec::Size);
        std::fstream file(path("USERS"), std::ios::in | std::ios::out | std::ios::binary);
        // Records count from 1: record 3 starts two record sizes into the file.
        file.seekp(static_cast<std::streamoff>((number - 1) * userrec::Size));
        const UserImage record = sample_user(number);
        file.write(reinterpret_cast<const char*>(record.bytes.data()), userrec::Size);
    }
    // The bytes of record number of USERS.
    std::string record(std::uint32_t number) const {
        std::ifstream file(path("USERS"), std::ios::binary);
        file.seekg(static_cast<std::streamoff>((number - 1) * userrec::Size));
        // The filler makes a short or failed read visible, since the tests expect zero bytes in
        // the untouched records.
        std::string bytes(userrec::Size, '?');
        file.read(bytes.data(), userrec::Size);
        return bytes;
    }
    std::string error_text() const {
        const std::string errors = file_text("$door.err");
        return errors.substr(errors.find("\r\n") + 2);  // after the header
    }
};

TEST_F(UserRecordFile, ReadsTheNumberedRecordWhole) {
    write_file("USERS", users_bytes({sample_user(1), sample_user(2), sample_user(3)}));
    UserImage read;
    load_user_record(read, 3, "USER 3");
    EXPECT_EQ(read.bytes, sample_user(3).bytes);
    // Without a name to compare, the record is taken whoever it belongs to.
    load_user_record(read, 1, std::nullopt);
    EXPECT_EQ(read.bytes, sample_user(1).bytes);
}

TEST_F(UserRecordFile, WritesInPlaceAndLeavesTheOthers) {
    write_file("USERS", users_bytes({sample_user(1), sample_user(2), sample_user(3)}));
    UserImage changed = sample_user(2);
    changed.set_u8(userrec::SecurityLevel, 50);
    save_user_record(changed, 2);
    EXPECT_EQ(file_text("USERS"), users_bytes({sample_user(1), changed, sample_user(3)}));
}

// The record numbers of a board past PCBoard's first 7999 users, reached with 32-bit offsets.
TEST_F(UserRecordFile, TheRecordsOfABigBoardAreReadAndWrittenBack) {
    // Record 40000 starts at 39999 * 400 = 15999600, far past a 16-bit offset, and its number does
    // not fit a signed 16-bit integer either.
    for (std::uint16_t number : {7999, 8000, 40000}) {
        SCOPED_TRACE(number);
        sparse_users(40000, number);
        UserImage read;
        load_user_record(read, number, "USER " + std::to_string(number));
        EXPECT_EQ(read.bytes, sample_user(number).bytes);
        read.set_u8(userrec::SecurityLevel, 80);  // the upgrade
        save_user_record(read, number);
        // An unchanged size shows that the record went into its place and was not appended.
        EXPECT_EQ(std::filesystem::file_size(path("USERS")), 40000u * userrec::Size);
        EXPECT_EQ(record(number - 1), std::string(userrec::Size, '\0'));
        EXPECT_EQ(record(number), users_bytes({read}));
        // Record 40000 is the last one, with no neighbour after it.
        if (number < 40000) {
            EXPECT_EQ(record(number + 1), std::string(userrec::Size, '\0'));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(path("$door.err")));
}

TEST_F(UserRecordFile, RecordZeroIsNeverWritten) {
    const std::string users = users_bytes({sample_user(1), sample_user(2)});
    write_file("USERS", users);
    // Counting from 1, record 0 would lie one record before the start of the file, so the save has
    // to leave the file alone.
    save_user_record(sample_user(9), 0);
    EXPECT_EQ(file_text("USERS"), users);
}

// A PCBOARD.DAT read a line off names another file as USERS: one that is not whole
// records, or a record that is not the caller's, is not taken for the caller's.
TEST_F(UserRecordFile, OnlyTheCallersRecordOfAFileOfWholeRecordsIsTaken) {
    struct Case {
        const char* what;
        std::string users;
        std::optional<std::string_view> owner;
        bool taken;
    };
    const std::string two = users_bytes({sample_user(1), sample_user(2)});
    // A record is 400 bytes. With one byte added the file has 801: record 2 is complete in it, yet
    // the load refuses, because the length is no multiple of 400. At 799 bytes record 2 lacks its
    // last byte. The name is compared without regard to case or trailing blanks, but a leading
    // blank or an extra character counts as a difference.
    const Case cases[] = {
        {"the caller's", two, "USER 2", true},
        {"letters in another case", two, "User 2", true},
        {"blanks after the name", two, "USER 2                   ", true},
        {"another caller's", two, "USER 1", false},
        {"a blank before the name", two, " USER 2", false},
        {"a name that goes on", two, "USER 20", false},
        {"a local login takes any name", two, std::nullopt, true},
        {"a byte past the records", two + "x", "USER 2", false},
        {"a local login wants whole records too", two + "x", std::nullopt, false},
        {"a record short of its end", two.substr(0, 799), std::nullopt, false},
        {"no record 2", two.substr(0, 400), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path("$door.err"));
        write_file("USERS", c.users);
        UserImage read;
        const std::optional<std::string_view> owner = c.owner;
        const int code = exit_code_of([&read, owner] { load_user_record(read, 2, owner); });
        // -1 stands for a load that returned normally.
        EXPECT_EQ(code, c.taken ? -1 : 99);
        if (c.taken) {
            EXPECT_EQ(read.bytes, sample_user(2).bytes);
        } else {
            EXPECT_EQ(error_text(), Unreadable);
        }
        // Taken or refused, the load leaves USERS as it was.
        EXPECT_EQ(file_text("USERS"), c.users);
    }
}

// The caller was told the answers were recorded: a record the disk does not take is said
// in "$door.err", and the file keeps its old bytes.
TEST_F(UserRecordFile, ARecordNotWrittenBackIsEnteredInTheErrorFile) {
    const std::string users = users_bytes({sample_user(1), sample_user(2)});
    const std::string file = path("USERS").string();
    struct Case {
        const char* what;
        bool exists;
        std::string reason;
    };
    const Case cases[] = {
        {"a disk that takes part and then is full", true, file + ": File too large"},
        {"a file gone", false, file + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path("$door.err"));
        if (c.exists) {
            write_file("USERS", users);
        } else {
            std::filesystem::remove(path("USERS"));
        }
        UserImage changed = sample_user(2);
        changed.set_u8(userrec::SecurityLevel, 80);
        {
            // Record 3 would fill bytes 800 to 1199, and the limit is 800 + 200 = 1000, so half of
            // it fits before the write fails. The old length must then be restored for the
            // comparison below to hold. The inner block lifts the limit before the results are
            // read and the next case writes its file.
            const FileSizeLimit disk(users.size() + userrec::Size / 2);
            save_user_record(changed, 3);
        }
        EXPECT_EQ(error_text(), " USERS record 3 not written back: USERS (" + c.reason + ")\r\n");
        // A save must not create a missing USERS, which would then hold a lone record at a wrong
        // place.
        EXPECT_EQ(std::filesystem::exists(path("USERS")), c.exists);
        if (c.exists) {
            EXPECT_EQ(file_text("USERS"), users);
        }
    }
}

}  // namespace
