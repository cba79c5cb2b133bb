#include "door/registration_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "../support/support_fixture.h"
#include "common/settings_file.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/program.h"
#include "platform/machine/clock.h"
#include "tests/platform/dos/file_holder.h"
#include "tests/platform/dos/host_dir.h"

namespace {

std::string record_bytes(RegSettings settings) {
    return {reinterpret_cast<const char*>(settings.image().data()), RegSettings::size};
}

int run_as_door() {
    char name[] = "regdoor";
    char* argv[] = {name, nullptr};
    int code = pc::run_program(1, argv, load_registration_settings);
    pc::clear_runtime_error();
    return code;
}

class DoorSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        RegSettings settings = default_settings();
        settings.set_full_level(33);
        good_ = record_bytes(settings);
    }
    HostDir dir_;
    std::string good_;
};

}  // namespace

TEST_F(DoorSettings, AMissingOrShortFileEndsTheDoor) {
    EXPECT_EQ(run_as_door(), 2);
    dir_.write(SettingsFileName, good_.substr(0, 19569));
    EXPECT_EQ(run_as_door(), 100);
}

// The door only reads the file: a read-only one serves.
TEST_F(DoorSettings, AReadOnlyFileIsRead) {
    dir_.write(SettingsFileName, good_);
    chmod(dir_.at(SettingsFileName).c_str(), 0444);
    EXPECT_EQ(run_as_door(), 0);
    EXPECT_EQ(Settings.full_level(), 33);
}

// regsetup holds the file while it saves: the door's open is refused, reported and tried
// again until it gets through. (The clock runs 100 ms a reading; the holder lets go after
// the second try.)
TEST_F(DoorSettings, AFileHeldWhileItIsSavedIsWaitedFor) {
    dir_.write(SettingsFileName, good_);
    FileHolder holder(SettingsFileName, pc::open_mode::Compatibility | pc::open_mode::ReadWrite);
    ASSERT_TRUE(holder.holds()) << holder.answer();
    auto now = std::chrono::system_clock::now();
    const auto start = now;
    pc::set_clock_source([&] {
        now += std::chrono::milliseconds(100);
        if (now - start > std::chrono::seconds(4)) holder.release();
        return now;
    });
    CapturedConsole console;
    EXPECT_EQ(run_as_door(), 0);
    pc::set_clock_source(nullptr);
    EXPECT_EQ(Settings.full_level(), 33);
    const std::string report =
        " DOS error [ACCESS DENIED] on file [TVNREGIS.DAT] during [OPEN]\r\n";
    EXPECT_EQ(console.text, report + report);
}
