/*
 * Builds the door's file names from the shared settings, the user record's scratch number and the
 * CAPFILE environment variable, then checks the resulting texts. The names do not follow a later
 * change by themselves, so a test changes a setting first and calls build_exit_names again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "session/door_exit.h"
#include "support/saved_text.h"
#include "support/session_state.h"

namespace {

class ExitNames : public ::testing::Test {
  protected:
    void SetUp() override {
        init_shared_session_state();
        // The variable may come from the shell that runs the tests, and it outlives a single test.
        unsetenv("CAPFILE");
        UserRecord.set_u8(userrec::ScratchNumber, 203);
        savestr(PcboardDat.NodeNumberText, "3");
    }
    void TearDown() override { unsetenv("CAPFILE"); }
};

TEST_F(ExitNames, ScratchMailAndResultNames) {
    PcboardDat.ArchiveExt = ".zip";
    build_exit_names();
    // The extension is turned into capitals.
    EXPECT_EQ(ScratchName.str(), "203.ZIP");
    EXPECT_EQ(MailName.str(), "203.ZIP");
    EXPECT_EQ(ResultName.str(), "\\$DOOR.RES");
}

TEST_F(ExitNames, CaptureFileFollowsTheNodeUnlessCapfileNamesOne) {
    build_exit_names();
    EXPECT_EQ(CaptureName.str(), "DEBUG.OUT");
    PcboardDat.MultiNode = true;
    build_exit_names();
    EXPECT_EQ(CaptureName.str(), "DEBUG3.OUT");
    // An empty CAPFILE counts as not set.
    setenv("CAPFILE", "", 1);
    build_exit_names();
    EXPECT_EQ(CaptureName.str(), "DEBUG3.OUT");
    setenv("CAPFILE", std::string(60, 'c').c_str(), 1);
    build_exit_names();
    EXPECT_EQ(CaptureName.str(), std::string(50, 'c'));
}

}  // namespace
