#pragma once
// Test doubles of the PC for caller I/O: the screen kept in memory behind the ANSI
// console driver, the keyboard queue, a clock that stands until a test moves it, the
// hooks recording what caller I/O reports to the floors above, the printer into a file,
// and a scratch directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "io/colour_codes.h"
#include "io/hooks.h"
#include "io/line_input.h"
#include "io/local_screen.h"
#include "io/output_copies.h"
#include "io/output_path.h"
#include "io/serial_port.h"
#include "platform/console/ansi_console.h"
#include "platform/console/bios_data.h"
#include "platform/console/keyboard.h"
#include "platform/console/screen.h"
#include "platform/dos/console_device.h"
#include "platform/dos/program.h"
#include "platform/machine/clock.h"
#include "platform/machine/printer.h"
#include "support/session_state.h"
#include "tests/platform/host/scoped_env.h"

// What caller I/O reported to the floors above, and the clock the PC reads.
struct Upstairs {
    std::vector<char> handed_back;  // what each key wait handed back at its end
    int sysop_keys = 0;
    std::uint8_t last_scan = 0;
    int line_ends = 0;
    int dead_lines = 0;
    std::int32_t seconds = 0;  // the clock: seconds after 10:00:00
    int step = 0;              // seconds the clock moves at each pass of a wait
    std::int32_t end_at = -1;  // a pass ends the call at this second
    std::string typist;        // keys pressed one at a time while get_key waits
};
inline Upstairs Up;

inline std::chrono::system_clock::time_point clock_now() {
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 10;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) +
           std::chrono::seconds(Up.seconds);
}

// Keys on the local keyboard.
inline void type(std::string_view keys) {
    for (char c : keys) pc::push_key({static_cast<std::uint8_t>(c), 0});
}
inline void press_extended(std::uint8_t scan) {
    pc::push_key({0, scan});
}

class IoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Up = Upstairs{};
        init_shared_session_state();
        init_io_hooks();
        init_local_screen();
        init_output_path();
        init_output_copies();
        init_colour_codes();
        init_line_input();
        init_serial_port();
        pc::init_screen(25);
        pc::init_bios_data();
        pc::init_keyboard();
        pc::init_ansi_console();
        pc::install_ansi_console();
        pc::set_clock_source(clock_now);
        PcboardSys.set_text(pcbsys::Display, "-1");
        PcboardSys.set_text(pcbsys::CallerAlarm, "-1");
        Hooks.on_sysop_key = [] {
            ++Up.sysop_keys;
            Up.last_scan = read_local_key();
        };
        Hooks.on_line_end = [] { ++Up.line_ends; };
        Hooks.on_line_dead = [] { ++Up.dead_lines; };
        Hooks.on_wait = [](Wait&) {
            Up.seconds += Up.step;
            if (!Up.typist.empty() && !pc::int16_key_waiting()) {
                pc::push_key({static_cast<std::uint8_t>(Up.typist[0]), 0});
                Up.typist.erase(0, 1);
            }
            if (Up.end_at >= 0 && Up.seconds >= Up.end_at) CallOver = true;
            return true;
        };
        Hooks.on_key_wait_begin = [] { return 'A'; };
        Hooks.on_key_wait_end = [](char begun) { Up.handed_back.push_back(begun); };
        char pattern[] = "/tmp/iotestXXXXXX";
        dir_ = mkdtemp(pattern);
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        // The printer is the window on what goes to the caller (a local call has no line).
        printer_.emplace("PC_LPT1", (dir_ / "LPT1.OUT").string());
        pc::reset_printers();
        PcboardDat.PrinterPort = 1;
        PrinterEcho = true;
        printed_seen_ = 0;
    }
    void TearDown() override {
        if (QueuedInputOpen) static_cast<void>(close_text(QueuedInput));
        if (CaptureOpen) static_cast<void>(close_text(CaptureFile));
        pc::reset_printers();
        printer_.reset();
        pc::set_console_device(nullptr);
        pc::set_clock_source(nullptr);
        pc::clear_runtime_error();
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }

    // What the printer took since the last forget_printed().
    std::string printed() const { return get("LPT1.OUT").substr(printed_seen_); }
    void forget_printed() { printed_seen_ = get("LPT1.OUT").size(); }

    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

    // Rows are 1-based, as the door counts them.
    static std::string row(int r) { return pc::screen_row_text(r - 1); }
    static std::string row_start(int r, std::size_t n) { return row(r).substr(0, n); }

    std::filesystem::path dir_;
    std::filesystem::path old_dir_;

  private:
    std::optional<ScopedEnv> printer_;
    std::size_t printed_seen_ = 0;
};
