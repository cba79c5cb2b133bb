/*
 * Drives the loading, first-run creation and saving of the settings record against real files in a
 * temporary directory made anew per test. The fixture makes that directory the working one, so the
 * bare name in file_ resolves there, and resets to_save to the defaults. Success paths call the
 * functions directly, while failure paths hand a plain function to run_as_program and read back
 * its exit code. After a failure the tests compare the file with what it held before the call.
 */
#include "common/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos/program.h"
#include "platform/host/host_failure.h"
#include "tests/common/default_record.h"
#include "tests/platform/dos/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so this alone does not tell a missing file
// from an empty one.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Names the first differing offset instead of printing 19570 bytes.
::testing::AssertionResult same_bytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    // "abc" against "abd" stops at 2; if one string begins the other, the scan stops at the
    // shorter length and the sizes show the difference.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                         << ", first difference at offset " << at;
}

std::string image_bytes(const RegSettings& s) {
    return {reinterpret_cast<const char*>(s.image().data()), RegSettings::size};
}

// Runs body as the program and returns its exit code.
int run_as_program(void (*body)()) {
    char name[] = "settings_test";
    char* argv[] = {name, nullptr};
    int code = pc::run_program(1, argv, body);
    pc::clear_runtime_error();
    return code;
}

// run_program takes a bare function pointer, which can carry no captured record, so setup_save
// fetches its record here.
RegSettings to_save;
void setup_load() {
    load_or_create_settings();
}
void setup_save() {
    save_settings(to_save);
}

class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings_file_XXXXXX").string();
        // mkdtemp writes the real name over the six X's, so it needs the string's own buffer.
        dir_ = mkdtemp(pattern.data());
        start_ = fs::current_path();
        fs::current_path(dir_);
        to_save = default_settings();
    }
    void TearDown() override {
        fs::current_path(start_);
        make_writable();
        fs::remove_all(dir_);
    }

    void make_writable() {
        std::error_code ignored;
        // Adding leaves the other permission bits alone, and the error_code form does not throw
        // when there is no file.
        fs::permissions(file_, fs::perms::owner_all, fs::perm_options::add, ignored);
    }

    fs::path dir_;
    fs::path start_;
    fs::path file_ = "TVNREGIS.DAT";
};

}  // namespace

TEST_F(SettingsFile, FirstRunCreatesExactlyOneDefaultRecord) {
    RegSettings loaded = load_or_create_settings();
    std::string on_disk = file_bytes(file_);
    EXPECT_EQ(default_record::first_difference(default_record::build(), on_disk), "");
    EXPECT_TRUE(same_bytes(on_disk, image_bytes(loaded)));
}

TEST_F(SettingsFile, LongerFileIsReadAndKeepsItsTailOnSave) {
    RegSettings s = default_settings();
    s.set_full_level(20);
    const std::string tail = "tail of an older file\x1A";
    // The name differs in case from file_, so on a case-sensitive host both load and save must
    // find it whatever its case.
    write_file(dir_ / "tvnregis.dat", image_bytes(s) + tail);

    RegSettings loaded = load_or_create_settings();
    EXPECT_EQ(loaded.full_level(), 20);

    loaded.set_user_level(44);
    loaded.set_question(3, "Age?");
    save_settings(loaded);
    EXPECT_TRUE(same_bytes(file_bytes(dir_ / "tvnregis.dat"), image_bytes(loaded) + tail));
}

// The error names the file, its host path and what was wrong, for the host's log.
TEST_F(SettingsFile, FailedFileCallsEndTheProgramAndLeaveTheFileAsItWas) {
    enum class Kind { Missing, Short, Directory, ReadOnly };
    struct Case {
        const char* what;
        Kind kind;
        void (*body)();
        int code;
        const char* reason;
    };
    // A load has no row for a missing file because it creates one, while a save ends with 2. A
    // read-only file fails the load too, with 5.
    const Case cases[] = {
        {"setup load, short file", Kind::Short, setup_load, 100,
         "100 bytes, shorter than a record"},
        {"setup load, directory", Kind::Directory, setup_load, 5, "Is a directory"},
        {"setup save, missing file", Kind::Missing, setup_save, 2, "No such file or directory"},
        {"setup save, directory", Kind::Directory, setup_save, 5, "Is a directory"},
        {"setup load, read-only file", Kind::ReadOnly, setup_load, 5, "read-only"},
        {"setup save, read-only file", Kind::ReadOnly, setup_save, 5, "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file_);
        switch (c.kind) {
            case Kind::Missing:
                break;
            case Kind::Short:
                write_file(file_, std::string(100, 'S'));
                break;
            case Kind::Directory:
                fs::create_directory(file_);
                break;
            case Kind::ReadOnly:
                write_file(file_, image_bytes(default_settings()));
                fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read);
                break;
        }
        const bool existed = fs::exists(file_);
        // Stays empty for a missing file or a directory; the bytes are compared below only for a
        // regular file.
        const std::string before = fs::is_regular_file(file_) ? file_bytes(file_) : "";

        EXPECT_EQ(run_as_program(c.body), c.code);
        EXPECT_EQ(pc::runtime_error_detail(c.code, pc::last_host_call_name()),
                  "TVNREGIS.DAT: " + (dir_ / file_).string() + ": " + c.reason);
        EXPECT_EQ(fs::exists(file_), existed);
        if (fs::is_regular_file(file_)) {
            EXPECT_TRUE(same_bytes(file_bytes(file_), before));
        }
        make_writable();
    }
}

TEST_F(SettingsFile, SaveTheDiskCannotTakeLeavesTheFileAsItWas) {
    struct Case {
        const char* what;
        std::string contents;
    };
    // A record takes 19570 bytes, so either save runs past the 4096 allowed below, although the
    // 2000 bytes already there fit.
    const Case cases[] = {
        {"one record and a tail", image_bytes(default_settings()) + "tail"},
        {"shorter than a record", std::string(2000, 'S')},
    };
    to_save.set_full_level(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(file_, c.contents);
        int code = 0;
        {
            FileSizeLimit disk(4096);
            code = run_as_program(setup_save);
        }
        // The short file gives 101 as well, not the 100 with which a load refuses one.
        EXPECT_EQ(code, 101);
        EXPECT_TRUE(same_bytes(file_bytes(file_), c.contents));
    }
}

// A door that opened the file before the save goes on reading the old record whole; one
// that opens it after reads the new one. The file keeps its permissions, and a link to it
// stays a link to the renewed file.
TEST_F(SettingsFile, SaveReplacesTheFileWhole) {
    const std::string before = image_bytes(default_settings()) + "tail";
    write_file(dir_ / "real.dat", before);
    fs::permissions(dir_ / "real.dat",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.dat", file_);
    // Opened now but read after the save: bytes rewritten in place would show through this stream,
    // while a replaced file stays whole under its open descriptor.
    std::ifstream reader_before(file_, std::ios::binary);

    to_save.set_full_level(99);
    save_settings(to_save);

    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_TRUE(same_bytes(file_bytes(dir_ / "real.dat"), image_bytes(to_save) + "tail"));
    EXPECT_EQ(fs::status(dir_ / "real.dat").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string old_view{std::istreambuf_iterator<char>(reader_before),
                               std::istreambuf_iterator<char>()};
    EXPECT_TRUE(same_bytes(old_view, before));
    // real.dat and the link make 2; a leftover temporary file would make it 3.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
        << "nothing but the file and the link is left";
}

TEST_F(SettingsFile, CreateTheDiskCannotTakeLeavesNoHalfFile) {
    int code = 0;
    {
        FileSizeLimit disk(4096);
        code = run_as_program(setup_load);
    }
    EXPECT_EQ(code, 101);
    // A partial file left here would be shorter than a record and make the next load end with 100.
    EXPECT_FALSE(fs::exists(file_));
}
