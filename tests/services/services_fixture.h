#pragma once
// A clean door session for the services: every floor's state preset, a PC clock the test
// sets and steps, an in-memory screen (PC_CONSOLE=none), the sysop's display on, and a
// fresh temporary directory as the current directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "io/colour_codes.h"
#include "io/hooks.h"
#include "io/line_input.h"
#include "io/local_screen.h"
#include "io/output_copies.h"
#include "io/output_path.h"
#include "io/serial_port.h"
#include "platform/console/keyboard.h"
#include "platform/console/screen.h"
#include "platform/machine/clock.h"
#include "services/call_watch.h"
#include "services/caller_log.h"
#include "services/carrier_watch.h"
#include "services/door_hooks.h"
#include "services/macro_codes.h"
#include "services/status_line.h"
#include "services/time_limits.h"
#include "support/dos_file_calls.h"
#include "support/session_state.h"
#include "support/timing.h"
#include "tests/platform/machine/clock_fixture.h"

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Short enough for a DOS name: tests name files through the whole path.
        char pattern[] = "/tmp/svXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        set_clock(2024, 5, 17, 12, 0);
        pc::set_clock_source([this] {
            auto shown = now_;
            now_ += step_;
            return shown;
        });
        // No multitasker: waits run on the test clock alone, without real sleeps.
        TaskerKind = 2;
        init_shared_session_state();
        init_dos_file_calls();
        init_macro_params();
        init_time_limits();
        init_call_watch();
        init_status_line();
        init_output_path();
        init_output_copies();
        init_colour_codes();
        init_line_input();
        init_local_screen();
        init_serial_port();
        init_io_hooks();
        install_door_hooks();
        OnWait = nullptr;  // the support library's waits are watched once a test says so
        pc::init_keyboard();
        pc::init_screen(pc::DefaultScreenRows);
        screen_init();
        PortNumber = -1;
        PcboardSys.set_text(pcbsys::Display, "-1");
        PcboardSys.set_text(pcbsys::Printer, " 0");
    }
    void TearDown() override {
        pc::set_clock_source(nullptr);
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }

    // The local time the PC reads next; each reading then moves it on by the step.
    void set_clock(int year, int month, int day, int hour, int minute, int second = 0) {
        now_ = local_instant(year, month, day, hour, minute, second);
    }
    void set_time(int hour, int minute) { set_clock(2024, 5, 17, hour, minute); }
    void step_clock(std::chrono::milliseconds step) { step_ = step; }

    std::string file_text(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write_file(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

    // Everything displayed from now on also goes to CAP.OUT; captured() ends it.
    void start_capture() {
        CaptureName = "CAP.OUT";
        open_capture();
    }
    std::string captured() {
        close_capture();
        return file_text("CAP.OUT");
    }

    // A screen row, 1-based as the door counts, without trailing blanks.
    static std::string screen_row(int row) {
        std::string text = pc::screen_row_text(row - 1);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

  private:
    std::filesystem::path dir_;
    std::filesystem::path old_dir_;
    std::chrono::system_clock::time_point now_;
    std::chrono::milliseconds step_{10};  // so that every wait of the door comes to an end
};
