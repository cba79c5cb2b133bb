// The watch over a waiting call: the checks of a pass in their order, the key wait's count of
// its seconds (time-out, warning beeps, status line, idle mark), the waits for the line and a
// refused open's, and the one guard: a check's own output checks nothing.
#include "services/call_watch.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console/bios_data.h"
#include "platform/machine/cpu.h"
#include "platform/machine/interrupt_window.h"
#include "platform/machine/pic.h"
#include "platform/machine/printer.h"
#include "platform/serial/memory_line.h"
#include "platform/serial/serial_ports.h"
#include "services_fixture.h"
#include "support/date_time.h"
#include "support/saved_text.h"

namespace {

using namespace std::chrono_literals;

class CallWatchTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        savestr(PcboardDat.CallerLogName, "CALLER.LOG");
        PcboardSys.set_i16(pcbsys::LogonMinute, 12 * 60);  // an hour's time from 12:00
        PcboardSys.set_i16(pcbsys::TimeLimit, 60);
        PcboardDat.KeyboardTimeout = 1;
        // The printer takes everything displayed as it comes, a beep among it.
        setenv("PC_LPT1", path("LPT1.OUT").c_str(), 1);
        pc::reset_printers();
        PcboardDat.PrinterPort = 1;
        PrinterEcho = true;
    }
    void TearDown() override {
        if (line_ != nullptr) com_close();
        power_on();
        unsetenv("PC_LPT1");
        pc::reset_printers();
        ServicesTest::TearDown();
    }
    static void power_on() {
        pc::init_uarts();
        pc::init_pic();
        pc::init_cpu();
        pc::init_bios_data();
    }
    // A remote caller on COM1 through the door's own driver.
    pc::MemoryLine& remote_line() {
        power_on();
        init_serial_port();
        line_ = &pc::plug_memory_line(1);
        LocalSession = false;
        PortNumber = 0;
        UseBiosDriver = false;
        com_open();
        return *line_;
    }
    static std::string log_line(const std::string& text) {
        std::string line = "      " + text;
        line.resize(62, ' ');
        return line + "\r\n";
    }
    std::string logged() const { return file_text("CALLER.LOG"); }

    // A key wait begun at 12:00 (or at the time given), one pass a second until the call is
    // over or the seconds have passed: what each pass did. With by_deadline, a pass comes
    // only at the second the one before handed back as its next.
    struct Passes {
        std::vector<std::int32_t> beeps;    // seconds whose pass beeped
        std::vector<std::int32_t> redraws;  // seconds whose pass drew the status line
        std::string activity;               // the activity code after each pass
        std::int32_t ended_at = -1;
        int count = 0;
    };
    Passes key_wait(std::int32_t seconds, int hour = 12, int minute = 0, int second = 0,
                    bool by_deadline = false) {
        step_clock(0ms);
        set_clock(2024, 5, 17, hour, minute, second);
        Wait wait{.for_key = true, .start_s = seconds_since_midnight()};
        const std::int32_t began = wait.start_s;
        Passes seen;
        for (std::int32_t s = 0; s <= seconds && !CallOver;
             s = by_deadline ? wait.next_s - began : s + 1) {
            ++seen.count;
            set_clock(2024, 5, 17, hour, minute, second + s);
            const std::size_t printed = file_text("LPT1.OUT").size();
            StatusLineShown = false;
            EXPECT_TRUE(watch_wait(wait));
            if (file_text("LPT1.OUT").substr(printed) == "\a") seen.beeps.push_back(s);
            if (StatusLineShown) seen.redraws.push_back(s);
            seen.activity += ActivityCode;
            if (CallOver) seen.ended_at = s;
        }
        step_clock(10ms);
        return seen;
    }

  private:
    pc::MemoryLine* line_ = nullptr;
};

TEST_F(CallWatchTest, TheCallerHearsBeepsBeforeTheKeyboardTimeOut) {
    PcboardDat.KeyboardTimeout = 3;
    const Passes seen = key_wait(400);
    EXPECT_EQ(seen.beeps, (std::vector<std::int32_t>{115, 118, 122, 150, 175, 178}));
    EXPECT_EQ(seen.ended_at, 180);
    EXPECT_EQ(logged(), log_line("Keyboard Time Expired!"));
}

TEST_F(CallWatchTest, TheStatusLineIsDrawnAtItsSecondsAndTheCallMarkedIdleFrom55) {
    PcboardDat.KeyboardTimeout = 0;
    ActivityCode = 'A';
    const Passes seen = key_wait(60);
    EXPECT_EQ(seen.redraws, (std::vector<std::int32_t>{2, 30, 55, 58}));
    EXPECT_EQ(seen.activity, std::string(55, 'A') + std::string(6, '0'));
    EXPECT_EQ(seen.ended_at, -1);
}

TEST_F(CallWatchTest, AKeyWaitWokenOnlyAtTheSecondsItHandsBackMissesNothing) {
    PcboardDat.KeyboardTimeout = 3;
    const Passes every_second = key_wait(400);
    CallOver = false;
    const Passes by_deadline = key_wait(400, 12, 0, 0, true);
    EXPECT_EQ(by_deadline.beeps, every_second.beeps);
    EXPECT_EQ(by_deadline.redraws, every_second.redraws);
    EXPECT_EQ(by_deadline.ended_at, 180);
    // 12 warning seconds, the minutes, the start and the end.
    EXPECT_LE(by_deadline.count, 18);
}

// A wait for the line to take output sleeps to the second it hands back: its time-out or
// the next minute (the time limit), whichever is first, never later across midnight.
TEST_F(CallWatchTest, AnOutputWaitHandsBackItsTimeOutOrTheNextMinute) {
    PcboardSys.set_i16(pcbsys::LogonMinute, 23 * 60 + 50);
    struct Case {
        const char* what;
        std::int16_t minutes;  // the keyboard time-out
        int day, h, m, sec;    // the clock at the pass
        std::int32_t start_s;  // when the output stopped moving
        std::int32_t next_s;
    };
    constexpr std::int32_t Start = 23 * 3600 + 55 * 60 + 30;  // 23:55:30
    for (const Case c : {
             Case{"the next minute first", 3, 17, 23, 55, 40, Start, 23 * 3600 + 56 * 60},
             Case{"the time-out first", 3, 17, 23, 58, 10, Start, Start + 180},
             Case{"no time-out", 0, 17, 23, 58, 10, Start, 23 * 3600 + 59 * 60},
             Case{"the time-out past midnight", 1, 18, 0, 0, 5, 23 * 3600 + 59 * 60 + 50, 50},
         }) {
        SCOPED_TRACE(c.what);
        CallOver = false;
        PcboardDat.KeyboardTimeout = c.minutes;
        set_clock(2024, 5, c.day, c.h, c.m, c.sec);
        Wait wait{.start_s = c.start_s};
        EXPECT_TRUE(watch_wait(wait));
        EXPECT_FALSE(CallOver);
        EXPECT_EQ(wait.next_s, c.next_s);
    }
}

TEST_F(CallWatchTest, NoTimeOutWithoutALimitOrDuringChat) {
    struct Case {
        std::int16_t minutes;
        bool chat;
    };
    for (Case c : {Case{0, false}, Case{-5, false}, Case{600, false}, Case{3, true}}) {
        SCOPED_TRACE(c.minutes);
        CallOver = false;
        PcboardDat.KeyboardTimeout = c.minutes;  // 600 minutes wraps below zero: no limit
        ChatActive = c.chat;
        const Passes seen = key_wait(400);
        EXPECT_EQ(seen.ended_at, -1);
        EXPECT_TRUE(seen.beeps.empty());
    }
    EXPECT_EQ(logged(), "");
}

TEST_F(CallWatchTest, AKeyWaitAcrossMidnightStartsItsCountAgain) {
    PcboardSys.set_i16(pcbsys::LogonMinute, 23 * 60 + 50);
    PcboardDat.KeyboardTimeout = 3;
    const Passes seen = key_wait(400, 23, 58, 20);
    EXPECT_EQ(seen.ended_at, 100 + 180);  // counted from midnight
}

// One pass: what comes first in the order ends the call, and the later checks find it over.
TEST_F(CallWatchTest, ThePassChecksInItsOrder) {
    enum class Kind { Key, Line, File };
    struct Case {
        const char* what;
        Kind kind;
        bool time_used_up;
        bool carrier_gone;
        std::int32_t waited_s;
        const char* logged;  // nullptr: nothing
    };
    const Case cases[] = {
        {"the time limit before the carrier", Kind::Line, true, true, 60, "Time Limit Exceeded!"},
        {"the time limit before the time-out", Kind::Key, true, false, 60, "Time Limit Exceeded!"},
        {"the carrier before the time-out", Kind::Line, false, true, 60, "Carrier Lost ..."},
        {"a refused open's wait is a wait for the line", Kind::File, false, true, 60,
         "Carrier Lost ..."},
        // The key wait looks at the carrier itself, after the sysop's keys.
        {"the key wait's pass leaves the carrier", Kind::Key, false, true, 60,
         "Keyboard Time Expired!"},
        {"a wait for the line times out too", Kind::Line, false, false, 60,
         "Keyboard Time Expired!"},
        {"a refused open's wait times out from its start", Kind::File, false, false, 60,
         "Keyboard Time Expired!"},
        {"nothing due", Kind::Line, false, false, 30, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CallOver = false;
        std::filesystem::remove(path("CALLER.LOG"));
        PcboardSys.set_i16(pcbsys::TimeLimit, c.time_used_up ? 0 : 60);
        LocalSession = !c.carrier_gone;  // a remote call without a port has no carrier
        const std::int32_t start_s = seconds_since_midnight() - c.waited_s;
        if (c.kind == Kind::File) {
            watch_support_wait(start_s);
        } else {
            Wait wait{.for_key = c.kind == Kind::Key, .start_s = start_s};
            EXPECT_TRUE(watch_wait(wait));
        }
        EXPECT_EQ(CallOver, c.logged != nullptr);
        EXPECT_EQ(logged(), c.logged ? log_line(c.logged) : "");
    }
}

// While a check runs (here the keyboard time-out's message, at its line end), whatever its
// output does checks nothing: no wait, no line end, no page of a display file; though the
// time is used up and the carrier gone by then, only the time-out is logged, at once.
TEST_F(CallWatchTest, ACheckRunsAloneWhateverItsOutputDoes) {
    using Inner = bool (*)();
    static Inner inner = nullptr;
    static std::vector<bool> answers;
    static std::vector<std::int32_t> took_ms;
    const struct {
        const char* what;
        Inner inner;
    } cases[] = {
        {"a wait for the line",
         [] {
             Wait wait{.start_s = seconds_since_midnight() - 60};
             return watch_wait(wait);
         }},
        {"a wait for a key",
         [] {
             Wait wait{.for_key = true, .start_s = seconds_since_midnight() - 60};
             return watch_wait(wait);
         }},
        {"a refused open's wait",
         [] {
             watch_support_wait(seconds_since_midnight() - 60);
             return false;
         }},
        {"a line end",
         [] {
             check_carrier();
             return false;
         }},
        {"a display file's page check",
         [] {
             check_time_exceeded();
             return false;
         }},
    };
    Hooks.on_line_end = [] {
        PcboardSys.set_i16(pcbsys::TimeLimit, 0);
        LocalSession = false;
        const std::int32_t start = millis_since_midnight();
        answers.push_back(inner());
        took_ms.push_back(millis_since_midnight() - start);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CallOver = false;
        LocalSession = true;
        PcboardSys.set_i16(pcbsys::TimeLimit, 60);
        std::filesystem::remove(path("CALLER.LOG"));
        inner = c.inner;
        answers.clear();
        took_ms.clear();
        Wait wait{.for_key = true, .start_s = seconds_since_midnight() - 60};
        EXPECT_TRUE(watch_wait(wait));
        EXPECT_TRUE(CallOver);
        EXPECT_EQ(logged(), log_line("Keyboard Time Expired!"));
        ASSERT_FALSE(answers.empty());
        for (bool watched : answers) EXPECT_FALSE(watched);
        for (std::int32_t ms : took_ms) EXPECT_LT(ms, 2000) << "no carrier grace";
    }
}

// A caller who holds output with Ctrl-S and goes silent is timed out by the wait for the
// line; the call being over, the line is held no more and takes the message after the rest.
TEST_F(CallWatchTest, CtrlSAndSilenceEndsAtTheKeyboardTimeOutAndTheOutputGoesOn) {
    pc::MemoryLine& line = remote_line();
    line.type("\x13");
    pc::interrupt_window();
    while (com_char_ready()) com_receive();
    ASSERT_TRUE(OutputHeld);
    step_clock(100ms);
    const std::int32_t start = seconds_since_midnight();
    com_send("held");
    com_drain();
    EXPECT_GE(seconds_since_midnight() - start, 60);
    EXPECT_FALSE(OutputHeld) << "a call that is over is not held";
    EXPECT_EQ(line.take_sent(), "held\r\nKeyboard Time Expired!\r\n");
    EXPECT_EQ(logged(), log_line("Keyboard Time Expired!"));
}

// The message of a check that ends the call while the line takes nothing does not wait for
// it: the waits of that message check nothing and end once the line has stalled.
TEST_F(CallWatchTest, ACheckThatSendsToAStuckLineStillReturns) {
    const struct {
        bool carrier;
        const char* logged;
    } cases[] = {{false, "Carrier Lost ..."}, {true, "Keyboard Time Expired!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        CallOver = false;
        std::filesystem::remove(path("CALLER.LOG"));
        pc::MemoryLine& line = remote_line();
        line.allow(0);
        line.set_carrier(c.carrier);
        step_clock(100ms);
        for (int piece = 0; piece < 24; ++piece) com_send(std::string(250, '#'));
        com_drain();
        EXPECT_TRUE(CallOver);
        EXPECT_EQ(logged(), log_line(c.logged));
        com_close();
    }
}

}  // namespace
