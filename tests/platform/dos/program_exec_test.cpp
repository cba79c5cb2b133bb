// Running a program and waiting for it: host and DOS names, arguments, the handles the
// program gets, and names that run nothing.
#include "platform/dos/program_exec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos/dos_errors.h"
#include "tests/platform/dos/host_dir.h"
#include "tests/platform/host/scoped_env.h"

namespace {

class ProgramExec : public ::testing::Test {
  protected:
    void SetUp() override { dir.make_dir("Bin"); }
    // A shell script; its output goes to OUT in the directory it was started in.
    void script(const std::string& relative, const std::string& body, bool executable = true) {
        dir.write(relative, "#!/bin/sh\n" + body + "\n");
        chmod(dir.at(relative).c_str(), executable ? 0755 : 0644);
    }
    HostDir dir;
    ScopedEnv drive_x{"PC_DRIVE_X", dir.path()};
};

TEST_F(ProgramExec, HostPathRunsWithTheCommandLineWordsAndIsWaitedFor) {
    script("Bin/tell", "sleep 0.2; echo \"$#:$1:$2\" > OUT");
    EXPECT_EQ(pc::dos_exec(dir.at("Bin/tell"), "  one \t two  "), 0);
    EXPECT_EQ(dir.read("OUT"), "2:one:two\n");
}

TEST_F(ProgramExec, DosNameIsFoundThroughTheDriveMapInAnyCase) {
    script("Bin/tell", "echo ran > OUT");
    EXPECT_EQ(pc::dos_exec("X:\\BIN\\TELL", ""), 0);
    EXPECT_EQ(dir.read("OUT"), "ran\n");
}

TEST_F(ProgramExec, StandardHandlesAreTheNullDeviceWithoutATerminal) {
    // Never the door's own standard input, which may be the caller's line.
    script("Bin/copy", "cat > OUT; echo err >&2; echo end >> OUT");
    EXPECT_EQ(pc::dos_exec(dir.at("Bin/copy"), ""), 0);
    EXPECT_EQ(dir.read("OUT"), "end\n");
}

TEST_F(ProgramExec, NamesThatRunNothingReturnFileNotFoundAtOnce) {
    script("Bin/plain", "echo ran > OUT", false);
    dir.write("Bin/broken", "#!/no/such/interpreter\n");
    chmod(dir.at("Bin/broken").c_str(), 0755);
    for (const std::string& name :
         {std::string(""), dir.at("Bin/missing"), dir.at("Bin"), dir.at("Bin/plain"),
          dir.at("Bin/broken"), std::string("Q:\\SH"), std::string("X:\\NUL")}) {
        EXPECT_EQ(pc::dos_exec(name, ""), pc::dos_error::FileNotFound) << name;
    }
    EXPECT_FALSE(dir.exists("OUT"));
}

}  // namespace
