// DOS names to host paths: separators, drive letters, case, devices.
#include "platform/dos/dos_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <set>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_name_ops.h"
#include "platform/host/host_failure.h"
#include "tests/platform/dos/capture_console.h"
#include "tests/platform/dos/host_dir.h"
#include "tests/platform/host/scoped_env.h"

namespace {

class DosNames : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.make_dir("Board/Gen");
        dir.write("Board/Gen/Users", "users");
        dir.write("Board/readme.txt", "");
        dir.write("Board/Data.txt", "mixed");
        dir.write("Board/DATA.TXT", "upper");
    }
    HostDir dir;
    ScopedEnv drive_x{"PC_DRIVE_X", dir.at("Board")};
    ScopedEnv drive_q{"PC_DRIVE_Q", std::nullopt};
    ScopedEnv drive_c{"PC_DRIVE_C", std::nullopt};
};

// A directory as another user's mode 700 one is to the PC, while this lives. Permissions
// do not stop root, so as root the test takes an unprivileged effective uid for the span
// (it is single-threaded); any other user takes the directory's rights away from itself.
class RefusedDirectory {
  public:
    explicit RefusedDirectory(std::string path) : path_(std::move(path)) {
        constexpr uid_t Nobody = 65534;
        if (geteuid() == 0) {
            chmod(path_.c_str(), 0700);
            as_other_ = held_ = seteuid(Nobody) == 0;
        } else {
            held_ = chmod(path_.c_str(), 0) == 0;
        }
    }
    ~RefusedDirectory() {
        if (!as_other_) {
            chmod(path_.c_str(), 0700);
        } else if (seteuid(0) != 0) {
            std::abort();  // the tests after this one must not run as another user
        }
    }
    RefusedDirectory(const RefusedDirectory&) = delete;
    RefusedDirectory& operator=(const RefusedDirectory&) = delete;
    explicit operator bool() const { return held_; }

  private:
    std::string path_;
    bool held_ = false;
    bool as_other_ = false;
};

struct NameCase {
    const char* dos_name;
    const char* host_path;  // below the scratch directory; nullptr when it fails with 3
};

TEST_F(DosNames, ResolveToHostPaths) {
    const std::string absolute = "C:" + dir.path() + "/board/GEN/users";
    const NameCase cases[] = {
        {"board\\gen\\users", "Board/Gen/Users"},
        {"BOARD/GEN/USERS", "Board/Gen/Users"},
        {"board\\gen/Users", "Board/Gen/Users"},
        {absolute.c_str(), "Board/Gen/Users"},
        {"X:\\GEN\\USERS", "Board/Gen/Users"},
        {"x:gen\\users", "Board/Gen/Users"},
        {"board\\.\\..\\board\\gen\\users", "Board/Gen/Users"},
        {"X:\\..\\..\\gen\\users", "Board/Gen/Users"},  // never above the drive's root
        {"board\\New File.Dat", "Board/New File.Dat"},  // to be created: as given
        {"board\\Data.txt", "Board/Data.txt"},          // an exact match wins
        {"board\\DATA.TXT", "Board/DATA.TXT"},
        {"board\\data.txt", "Board/DATA.TXT"},  // else the first in byte order
        {"board\\gen\\", "Board/Gen"},
        {std::string_view("board\\gen\\users\0tail", 20).data(), "Board/Gen/Users"},
        {"board\\nodir\\users", nullptr},
        {"board\\readme.txt\\users", nullptr},  // a file on the way is no directory
        {"Q:\\users", nullptr},                 // unmapped drive
        {"1:\\users", nullptr},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.dos_name);
        const pc::HostPath where = pc::resolve_dos_name(c.dos_name);
        if (c.host_path == nullptr) {
            EXPECT_EQ(where.error, pc::dos_error::PathNotFound);
        } else {
            EXPECT_EQ(where.error, 0);
            EXPECT_EQ(where.path, dir.at(c.host_path));
            EXPECT_EQ(where.device, pc::DosDevice::None);
        }
    }
}

TEST_F(DosNames, NamesDosCouldNotHoldLeadNowhereAndMakeNothing) {
    const std::string control = "not a DOS name: a control character";
    const std::string long_name = "not a DOS name: longer than 8.3";
    const struct {
        std::string name;
        std::string reason;  // empty: a valid name
    } cases[] = {
        {"board\\ABCDEFGH.TXT", ""},
        {"X:\\GEN\\..\\.\\NEWFILE", ""},
        {"board\\NEW\x1A", control},
        {"board\\\x1A"
         "1",
         control},
        {"board\\A\tB.TXT", control},
        {"board\\N\x7F\xE9.TXT", ""},  // DEL and the PC's upper half are characters
        {"X:\\" + std::string(64, 'I'), long_name},
        {"board\\ABCDEFGHI", long_name},
        {"board\\NEW.TEXT", long_name},
        {"board\\A.B.CD", long_name},  // the extension is all after the first dot
        {".profile", long_name},
        {"Board\\LongerDir\\USERS", long_name},  // any component, even one not there
        {"X:\\nonexisting\\USERS", long_name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pc::HostPath where = pc::resolve_dos_name(c.name);
        EXPECT_EQ(where.error, c.reason.empty() ? 0 : pc::dos_error::PathNotFound);
        if (c.reason.empty()) continue;
        EXPECT_EQ(pc::host_failure(c.name), c.reason);
        EXPECT_EQ(pc::dos_create(c.name, 0).ax, pc::dos_error::PathNotFound);
        EXPECT_EQ(pc::dos_open_or_create(c.name, pc::open_mode::ReadWrite).ax,
                  pc::dos_error::PathNotFound);
        EXPECT_EQ(pc::dos_rename("board\\readme.txt", c.name).ax, pc::dos_error::PathNotFound);
        EXPECT_EQ(pc::dos_delete(c.name).ax, pc::dos_error::PathNotFound);
    }
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        left.insert(entry.path().lexically_relative(dir.path()).string());
    EXPECT_EQ(left, (std::set<std::string>{"Board", "Board/DATA.TXT", "Board/Data.txt", "Board/Gen",
                                           "Board/Gen/Users", "Board/readme.txt"}));
}

TEST_F(DosNames, ADirectoryTheHostRefusesIsAccessDeniedNotMissing) {
    dir.make_dir("Board/Locked/Sub");
    dir.write("Board/Locked/USERS", "records");
    chmod(dir.path().c_str(), 0755);  // the way to it stays open to another user
    chmod(dir.at("Board").c_str(), 0755);
    const RefusedDirectory locked(dir.at("Board/Locked"));
    if (!locked) GTEST_SKIP() << "neither another effective uid nor a chmod takes the rights";
    const std::string reason = dir.at("Board/Locked") + ": Permission denied";
    for (const char* name :
         {"X:\\LOCKED\\USERS", "x:\\locked\\users", "X:\\LOCKED\\SUB\\FILE", "X:\\LOCKED\\NEW"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pc::dos_open(name, pc::open_mode::Read).ax, pc::dos_error::AccessDenied);
        EXPECT_EQ(pc::host_failure(name), reason);
        EXPECT_EQ(pc::dos_create(name, 0).ax, pc::dos_error::AccessDenied);
    }
    // A name beside it is not touched by the refusal.
    const pc::DosResult readme = pc::dos_open("X:\\README.TXT", pc::open_mode::Read);
    EXPECT_FALSE(readme.failed);
    pc::dos_close(readme.ax);
}

// A leading separator is the root of the current drive: a host path typed for a DOS name
// leads elsewhere, and where the host has its directory the sysop is told how to reach it.
TEST_F(DosNames, AHostPathTypedForADosNameSaysHowToReachItsDirectory) {
    dir.make_dir("Board/LongerDir");
    const ScopedEnv drive_d("PC_DRIVE_D", dir.path());  // the current drive
    const ScopedEnv drive_e("PC_DRIVE_E", std::nullopt);
    const std::string board = dir.at("Board");
    std::string upper = board;  // as the door builds its names
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {upper + "/GEN\\USERS", board + "/Gen exists on the host: map it to a drive, e.g. " +
                                    "PC_DRIVE_X=" + board + " and X:\\Gen"},
        {board + "\\USERS",
         board + " exists on the host: map it to a drive, e.g. PC_DRIVE_X=" + board + " and X:\\"},
        {board + "/LongerDir/USERS", board + "/LongerDir exists on the host: map it to a drive, " +
                                         "e.g. PC_DRIVE_E=" + board + "/LongerDir and E:\\"},
        {board + "/Nowhere/USERS", dir.path() + "/tmp: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pc::resolve_dos_name(c.name).error, pc::dos_error::PathNotFound);
        EXPECT_EQ(pc::host_failure(c.name), c.reason);
    }
}

TEST_F(DosNames, EmbeddedNulEndsTheName) {
    const std::string name("board\\gen\\users\0junk", 20);
    EXPECT_EQ(pc::resolve_dos_name(name).path, dir.at("Board/Gen/Users"));
}

TEST_F(DosNames, DriveCIsTheHostRootUnlessMapped) {
    EXPECT_EQ(pc::resolve_dos_name("C:\\tmp").path, "/tmp");
    ScopedEnv mapped("PC_DRIVE_C", dir.at("Board"));
    EXPECT_EQ(pc::resolve_dos_name("C:\\gen\\users").path, dir.at("Board/Gen/Users"));
}

TEST_F(DosNames, DevicesInAnyExistingDirectoryAndWithAnyExtension) {
    const struct {
        const char* name;
        pc::DosDevice device;
    } cases[] = {
        {"NUL", pc::DosDevice::Null},        {"nul", pc::DosDevice::Null},
        {"NUL.TXT", pc::DosDevice::Null},    {"board\\gen\\Nul", pc::DosDevice::Null},
        {"CON", pc::DosDevice::Console},     {"con.log", pc::DosDevice::Console},
        {"X:\\CON", pc::DosDevice::Console}, {"NULL", pc::DosDevice::None},
        {"CONFIG.SYS", pc::DosDevice::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pc::HostPath where = pc::resolve_dos_name(c.name);
        EXPECT_EQ(where.error, 0);
        EXPECT_EQ(where.device, c.device);
    }
    // A missing directory is still missing, device or not (IF EXIST DIR\NUL).
    EXPECT_EQ(pc::resolve_dos_name("nodir\\NUL").error, pc::dos_error::PathNotFound);
}

TEST_F(DosNames, NullDeviceReadsNothingAndSwallowsWrites) {
    const pc::DosResult nul = pc::dos_open("nul.txt", pc::open_mode::ReadWrite);
    ASSERT_FALSE(nul.failed);
    char buffer[8] = {};
    EXPECT_EQ(pc::dos_read(nul.ax, buffer, sizeof buffer).ax, 0);
    const pc::DosResult put = pc::dos_write(nul.ax, "gone", 4);
    EXPECT_FALSE(put.failed);
    EXPECT_EQ(put.ax, 4);
    EXPECT_FALSE(pc::dos_close(nul.ax).failed);
    EXPECT_FALSE(dir.exists("nul.txt"));
}

TEST_F(DosNames, ConsoleByNameAndByTheFirstThreeHandles) {
    CaptureConsole console;
    console.input = "typed";
    const pc::DosResult con = pc::dos_open("CON", pc::open_mode::ReadWrite);
    ASSERT_FALSE(con.failed);
    pc::dos_write(con.ax, "by name|", 8);
    pc::dos_write(1, "stdout|", 7);
    pc::dos_write(2, "stderr", 6);
    char buffer[8] = {};
    EXPECT_EQ(pc::dos_read(0, buffer, sizeof buffer).ax, 5);
    EXPECT_EQ(std::string(buffer, 5), "typed");
    EXPECT_EQ(console.written, "by name|stdout|stderr");
    pc::dos_close(con.ax);
}

TEST_F(DosNames, AnyLengthIsSafe) {
    const std::string long_component(5000, 'A');
    const std::string deep = [] {
        std::string path;
        for (int i = 0; i < 2000; ++i) path += "sub\\";
        return path + "file";
    }();
    for (const std::string& name : {long_component, "board\\" + long_component, deep}) {
        const pc::DosResult opened = pc::dos_open(name, pc::open_mode::Read);
        EXPECT_TRUE(opened.failed);
        const pc::DosResult created = pc::dos_create(name, 0);
        EXPECT_TRUE(created.failed);
    }
}

}  // namespace
