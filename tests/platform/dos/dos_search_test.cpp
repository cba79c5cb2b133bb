// DOS directory search: 8.3 wildcards and the attribute mask.
#include "platform/dos/dos_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <set>

#include "tests/platform/dos/host_dir.h"

namespace {

namespace attr = pc::attribute;

// The dir member has already made its scratch directory the working directory when SetUp runs,
// which is why the patterns below can go without a path.
class DosSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name :
             {"ALPHA.TXT", "beta.dat", "README", ".hid", "locked.txt", "long-name.tar.gz"}) {
            dir.write(name, "12345");
        }
        // Without write permission the file has to come back with the ReadOnly attribute, which
        // EntryDescribesTheFile checks.
        chmod(dir.at("locked.txt").c_str(), 0444);
        dir.make_dir("SubDir");
    }
    // Walks a whole search: the first call fills dta, and the following calls carry on from that
    // same dta until one fails. The error code is dropped, so a missing directory and a pattern
    // without a match both give an empty set. A set also makes the order of the host's directory
    // irrelevant.
    std::set<std::string> found(std::string_view pattern, std::uint16_t mask) {
        std::set<std::string> names;
        pc::FindData dta;
        for (pc::DosResult r = pc::dos_find_first(pattern, mask, dta); !r.failed;
             r = pc::dos_find_next(dta)) {
            names.insert(dta.name);
        }
        return names;
    }
    HostDir dir;
};

TEST_F(DosSearch, WildcardsAndMasks) {
    using Names = std::set<std::string>;
    // What a search with mask 0 returns. The read-only locked.txt is among them, so that attribute
    // needs no bit in the mask, while a directory or a hidden file does.
    const Names plain = {"ALPHA.TXT", "README", "beta.dat", "locked.txt", "long-name.tar.gz"};
    // Mask bits add entries to the plain files and do not select by attribute, so the expected
    // sets are built by extending plain.
    auto with = [&](std::initializer_list<const char*> extra) {
        Names names = plain;
        names.insert(extra.begin(), extra.end());
        return names;
    };
    const struct {
        const char* pattern;
        std::uint16_t mask;
        Names expected;
    } cases[] = {
        {"*.*", 0, plain},
        {"*.*", attr::ReadOnly | attr::Archive, plain},
        {"*.*", attr::Directory, with({"SubDir"})},
        {"*.*", attr::Hidden, with({".hid"})},
        {"*.*", 0x3F, with({"SubDir", ".hid"})},
        {"*", 0, {"README"}},  // no extension
        {"*.txt", 0, {"ALPHA.TXT", "locked.txt"}},
        {"?????.*", 0, {"ALPHA.TXT", "beta.dat"}},  // '?' also takes nothing at the end
        {"B*.D?T", 0, {"beta.dat"}},
        {"a*z.*", 0, {"ALPHA.TXT"}},  // whatever follows '*' in a half is ignored
        {"*.gz", 0, {"long-name.tar.gz"}},
        {"readme", 0, {"README"}},  // an exact name
        {"subdir", 0, {}},
        {"subdir", attr::Directory, {"SubDir"}},
        {"SUBDIR\\*.*", 0x3F, {}},
        {"nothing.*", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " mask " << c.mask);
        EXPECT_EQ(found(c.pattern, c.mask), c.expected);
    }
}

TEST_F(DosSearch, FailuresAreNoMoreFilesOrPathNotFound) {
    pc::FindData dta;
    EXPECT_EQ(pc::dos_find_first("*.xyz", 0, dta).ax, pc::dos_error::NoMoreFiles);
    // A directory that does not exist is told apart from an existing one without a match, as in
    // the line before.
    EXPECT_EQ(pc::dos_find_first("nodir\\*.*", 0, dta).ax, pc::dos_error::PathNotFound);
    // A pattern DOS could not hold finds nothing, not even the host's long name.
    EXPECT_EQ(pc::dos_find_first("long-name.tar.gz", 0, dta).ax, pc::dos_error::PathNotFound);
    EXPECT_EQ(pc::dos_find_first("*.*\x01", 0, dta).ax, pc::dos_error::PathNotFound);
    // An exact name has a single match, so the search that succeeded here must be used up at the
    // next call.
    ASSERT_FALSE(pc::dos_find_first("readme", 0, dta).failed);
    EXPECT_EQ(pc::dos_find_next(dta).ax, pc::dos_error::NoMoreFiles);
}

TEST_F(DosSearch, EntryDescribesTheFile) {
    struct tm local {};
    local.tm_year = 91;
    local.tm_mon = 4;
    local.tm_mday = 31;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 21;
    // Lets mktime work out whether summer time applies, so that the local hour stays 13 in the
    // time zone of the test machine.
    local.tm_isdst = -1;
    const timespec stamp[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
    utimensat(AT_FDCWD, dir.at("ALPHA.TXT").c_str(), stamp, 0);

    pc::FindData dta;
    ASSERT_FALSE(pc::dos_find_first("alpha.txt", 0, dta).failed);
    EXPECT_EQ(dta.name, "ALPHA.TXT");
    EXPECT_EQ(dta.size, 5u);
    EXPECT_EQ(dta.attribute, 0);
    // DOS counts years from 1980, so 1991 is stored as 11; tm_mon 4 is May, stored as 5.
    EXPECT_EQ(dta.date, (11 << 9) | (5 << 5) | 31);
    // DOS keeps seconds in steps of two, so 21 is stored as 10 and the odd second is lost.
    EXPECT_EQ(dta.time, (13 << 11) | (45 << 5) | 10);

    ASSERT_FALSE(pc::dos_find_first("LOCKED.TXT", 0, dta).failed);
    EXPECT_EQ(dta.attribute, attr::ReadOnly);
    ASSERT_FALSE(pc::dos_find_first(".hid", attr::Hidden, dta).failed);
    EXPECT_EQ(dta.attribute, attr::Hidden);
    ASSERT_FALSE(pc::dos_find_first("subdir", attr::Directory, dta).failed);
    EXPECT_EQ(dta.attribute, attr::Directory);
}

}  // namespace
