// The environment, and the current directory seen through the drive map.
#include "platform/host/environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/platform/dos/host_dir.h"
#include "tests/platform/host/scoped_env.h"

namespace {

// Checks how host paths and drive letters translate into each other and how environment variables
// read, COMSPEC's fallback included. Each test starts with the process's current directory in
// Board/Gen and with drives C, X and Y unmapped. The tests then lay their own ScopedEnv objects
// over that, so the mappings in force depend on how far a test has got.
class Environment : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.make_dir("Board/Gen");
        dir.write("Board/file.txt", "");
        ASSERT_EQ(chdir(dir.at("Board/Gen").c_str()), 0);
    }
    static std::string host_cwd() {
        // With a null buffer and size 0, the C library allocates as much as the path needs, and
        // the caller must free it.
        char* cwd = getcwd(nullptr, 0);
        std::string path = cwd;
        free(cwd);
        return path;
    }
    HostDir dir;
    ScopedEnv drive_c{"PC_DRIVE_C", std::nullopt};
    ScopedEnv drive_x{"PC_DRIVE_X", std::nullopt};
    ScopedEnv drive_y{"PC_DRIVE_Y", std::nullopt};
};

// Only the separators change; the host's letter case stays, as the expected directories need.
std::string dos_form(std::string host) {
    for (char& c : host) {
        if (c == '/') c = '\\';
    }
    return host;
}

TEST_F(Environment, CurrentDirectoryThroughTheLongestMapping) {
    // With no drive mapped, C stands for the host root: /a/Board/Gen would read C:\a\Board\Gen.
    EXPECT_EQ(pc::current_directory(), "C:" + dos_form(dir.at("Board/Gen")));
    EXPECT_EQ(pc::current_drive(), 'C');
    ScopedEnv x("PC_DRIVE_X", dir.at("Board"));
    EXPECT_EQ(pc::current_directory(), "X:\\Gen");
    EXPECT_EQ(pc::current_drive(), 'X');
    // X still matches too, but Y's path is longer and wins. The directory is Y's own root, and the
    // trailing slash in the mapping makes no difference.
    ScopedEnv y("PC_DRIVE_Y", dir.at("Board/Gen/"));
    EXPECT_EQ(pc::current_directory(), "Y:\\");
    // A drive elsewhere leaves the host root to answer as C.
    ScopedEnv c("PC_DRIVE_C", "/usr");
    ScopedEnv no_y("PC_DRIVE_Y", std::nullopt);
    ScopedEnv no_x("PC_DRIVE_X", std::nullopt);
    EXPECT_EQ(pc::current_directory(), "C:" + dos_form(dir.at("Board/Gen")));
}

TEST_F(Environment, ChangeDirectory) {
    ScopedEnv x("PC_DRIVE_X", dir.at("Board"));
    EXPECT_EQ(pc::change_directory(".."), 0);
    EXPECT_EQ(host_cwd(), dir.at("Board"));
    // GEN finds the host's Gen whatever its case, and the current directory is then reported in
    // the host's spelling.
    EXPECT_EQ(pc::change_directory("X:\\GEN"), 0);
    EXPECT_EQ(host_cwd(), dir.at("Board/Gen"));
    EXPECT_EQ(pc::current_directory(), "X:\\Gen");
    // A missing name, a plain file, a missing parent, a device name and an unmapped drive all give
    // DOS error 3, path not found, and leave the directory where it was.
    for (const char* bad : {"nodir", "X:\\file.txt", "X:\\nodir\\deeper", "NUL", "Q:\\"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(pc::change_directory(bad), 3);
    }
    EXPECT_EQ(host_cwd(), dir.at("Board/Gen"));
}

TEST_F(Environment, Strings) {
    ScopedEnv set("REG_TEST_SWITCH", "on");
    ScopedEnv empty("REG_TEST_EMPTY", "");
    ScopedEnv unset("REG_TEST_UNSET", std::nullopt);
    EXPECT_EQ(pc::get_env("REG_TEST_SWITCH"), "on");
    EXPECT_EQ(pc::get_env("REG_TEST_EMPTY"), "");
    // Unset is told apart from set but empty, a difference the COMSPEC fallback rests on.
    EXPECT_EQ(pc::get_env("REG_TEST_UNSET"), std::nullopt);
}

TEST_F(Environment, TheCommandInterpreterIsTheHostsShellWhenComspecIsUnset) {
    struct Case {
        // Here nullopt means unset. COMSPEC wins whenever it is set, even to nothing; an empty
        // SHELL, though, counts as none and gives way to /bin/sh.
        std::optional<std::string> comspec, shell;
        std::string expected;
    };
    const Case cases[] = {
        {"C:\\COMMAND.COM", "/bin/bash", "C:\\COMMAND.COM"},
        {"", "/bin/bash", ""},  // set, if empty: the shell runs nothing
        {std::nullopt, "/bin/bash", "/bin/bash"},
        {std::nullopt, "", "/bin/sh"},
        {std::nullopt, std::nullopt, "/bin/sh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv comspec("COMSPEC", c.comspec);
        ScopedEnv shell("SHELL", c.shell);
        EXPECT_EQ(pc::get_env("COMSPEC"), c.expected);
    }
}

}  // namespace
