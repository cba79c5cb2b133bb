/*
 * Exercises the ways a call can end through the line: lost carrier, keyboard time-out, a signal
 * from the host, hanging up and going off-hook. Waits are measured by reading the test clock
 * before and after the call; it moves 10 ms with each reading, so a wait of seconds passes without
 * real sleeping. The first fixture has no port wired. The second plugs in a scripted modem and
 * opens the port on it, so that carrier, replies and DTR changes can be steered and inspected.
 */
#include "services/carrier_watch.h"

#include <csignal>
#include <memory>

#include "platform/console/bios_data.h"
#include "platform/host/host_signals.h"
#include "platform/machine/cpu.h"
#include "platform/machine/pic.h"
#include "platform/serial/serial_ports.h"
#include "scripted_modem.h"
#include "services_fixture.h"
#include "support/date_time.h"
#include "support/saved_text.h"

namespace {

class CarrierWatchTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        savestr(PcboardDat.CallerLogName, "CALLER.LOG");
    }
    // Log entries are indented by six blanks, padded to 62 columns and ended by CR LF, so the
    // whole file can be compared byte for byte.
    static std::string log_line(const std::string& text) {
        std::string line = "      " + text;
        line.resize(62, ' ');
        return line + "\r\n";
    }
};

TEST_F(CarrierWatchTest, LocalSessionNeverLosesCarrier) {
    check_carrier();
    EXPECT_FALSE(CallOver);
}

TEST_F(CarrierWatchTest, LostCarrierEndsTheCallAfterTwoSeconds) {
    LocalSession = false;  // a line without carrier: no port is wired
    start_capture();
    const std::int32_t start = millis_since_midnight();
    check_carrier();
    EXPECT_GE(millis_since_midnight() - start, 2000);
    EXPECT_TRUE(CallOver);
    EXPECT_EQ(captured(), "\r\nCarrier Lost ...\r\n");
    EXPECT_EQ(file_text("CALLER.LOG"), log_line("Carrier Lost ..."));
}

TEST_F(CarrierWatchTest, OutsideBoardRunModesTheCallEndsSilently) {
    LocalSession = false;
    // The call still ends in this mode, but the caller's log is not even created.
    RunMode = 'R';
    check_carrier();
    EXPECT_TRUE(CallOver);
    EXPECT_FALSE(std::filesystem::exists(path("CALLER.LOG")));
}

TEST_F(CarrierWatchTest, NoCheckOnceTheCallIsLoggedOff) {
    LocalSession = false;
    CallLoggedOff = true;
    check_carrier();
    EXPECT_FALSE(CallOver);
}

TEST_F(CarrierWatchTest, KeyboardTimeOutEndsTheCall) {
    start_capture();
    keyboard_time_expired();
    EXPECT_TRUE(CallOver);
    EXPECT_EQ(captured(), "\r\nKeyboard Time Expired!\r\n");
    EXPECT_EQ(file_text("CALLER.LOG"), log_line("Keyboard Time Expired!"));
}

// The host's hang-up is a carrier loss with no grace, its stop the sysop's log-off; the key
// wait hears of either at once, whatever the session, and no screen pause holds the door
// after.
TEST_F(CarrierWatchTest, TheHostsSignalsEndTheCall) {
    struct Case {
        int signal;
        const char* shown;
        const char* logged;
    };
    const Case cases[] = {
        {SIGHUP, "\r\nCarrier Lost ...\r\n", "Carrier Lost ..."},
        {SIGTERM, "", "Automatic Disconnect Completed!"},
    };
    // The handlers must be in place before the first raise: the default action of SIGHUP and
    // SIGTERM would end the test process.
    pc::catch_host_stops(60);
    PcboardSys.set_i16(pcbsys::LogonMinute, 12 * 60);  // the call has time left
    PcboardSys.set_i16(pcbsys::TimeLimit, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Each round starts with the signal state reset, the call alive and both files gone, so
        // the comparisons below see this round's output alone.
        pc::init_host_stops();
        CallOver = false;
        std::filesystem::remove(path("CALLER.LOG"));
        std::filesystem::remove(path("CAP.OUT"));
        start_capture();
        // In a single thread raise() returns after the handler has run, so the stop is already
        // pending when get_key() looks for it.
        std::raise(c.signal);
        EXPECT_EQ(get_key(), key_code::CallEnded);
        EXPECT_TRUE(CallOver);
        EXPECT_EQ(captured(), c.shown);
        EXPECT_EQ(file_text("CALLER.LOG"), log_line(c.logged));
        // Reporting the stop also uses it up; it must not end a second call.
        EXPECT_EQ(pc::host_stop_pending(), pc::HostStop::None);

        const std::int32_t start = millis_since_midnight();
        reading_pause_ms(60000);
        EXPECT_LT(millis_since_midnight() - start, 1000) << "on the PC's clock";
    }
    pc::init_host_stops();
}

TEST_F(CarrierWatchTest, HangUpWaitsLongerForABufferingModem) {
    const struct {
        bool local;
        const char* connect;
        std::int32_t wait_ms;
    } cases[] = {{true, "2400 ", 2000}, {false, "19200", 2000}, {false, "2400 ", 5000}};
    for (const auto& c : cases) {
        LocalSession = c.local;
        PcboardSys.set_text(pcbsys::PortSpeed, "19200");
        PcboardSys.set_text(pcbsys::ConnectSpeed, c.connect);
        const std::int32_t start = millis_since_midnight();
        hang_up();
        const std::int32_t waited = millis_since_midnight() - start;
        EXPECT_GE(waited, c.wait_ms) << c.connect;
        // The margin of 100 ms is ten clock readings of 10 ms, which covers the overshoot of the
        // wait loop.
        EXPECT_LT(waited, c.wait_ms + 100) << c.connect;
    }
}

TEST_F(CarrierWatchTest, OffHookReturnsAtOnceWithoutAPort) {
    const std::int32_t start = millis_since_midnight();
    modem_off_hook();
    EXPECT_LT(millis_since_midnight() - start, 100);
    EXPECT_EQ(screen_row(1), "");
}

// A modem call on COM1 through the door's own driver.
class ModemLineTest : public CarrierWatchTest {
  protected:
    void SetUp() override {
        CarrierWatchTest::SetUp();
        power_on();
        auto line = std::make_unique<ScriptedModem>();
        // The port takes ownership of the line, so the plain pointer is fetched before the move
        // and may be used as long as the line stays plugged in.
        modem = line.get();
        pc::plug_serial_line(1, std::move(line));
        LocalSession = false;
        // PortNumber counts from zero while the plug call counts from one; both mean COM1.
        PortNumber = 0;
        UseBiosDriver = false;
        savestr(PcboardDat.OffHookCommand, "ATH1");
        com_open();
        // DTR changes made while opening the port are forgotten, so a test sees those of its own
        // calls only.
        modem->dtr.clear();
    }
    void TearDown() override {
        // The port is closed while its line and machine state still exist; the machine is reset
        // after that.
        com_close();
        power_on();
        CarrierWatchTest::TearDown();
    }
    static void power_on() {
        pc::init_uarts();
        pc::init_pic();
        pc::init_cpu();
        pc::init_bios_data();
    }
    // Joins all 25 rows, so a search does not depend on the row where a message lands.
    static std::string screen_text() {
        std::string all;
        for (int r = 1; r <= 25; ++r) all += screen_row(r) + "\n";
        return all;
    }
    ScriptedModem* modem = nullptr;
};

TEST_F(ModemLineTest, ACarrierDropOfOneSecondDoesNothingAndTwoEndTheCall) {
    for (std::int32_t drop_ms : {1000, 2100}) {
        CallOver = false;
        const std::int32_t back = millis_since_midnight() + drop_ms;
        // The carrier is away until a fixed moment on the test clock. The moment is captured by
        // value because the modem keeps the rule after this round.
        modem->has_carrier = [back] { return millis_since_midnight() >= back; };
        check_carrier();
        EXPECT_EQ(CallOver, drop_ms > 2000) << drop_ms;
    }
    // One entry for two drops: the one-second drop left nothing in the log.
    EXPECT_EQ(file_text("CALLER.LOG"), log_line("Carrier Lost ..."));
}

TEST_F(ModemLineTest, AModemLineIsTwoPrintableCharactersEndedByALineFeed) {
    const struct {
        const char* from_modem;
        const char* line;
    } cases[] = {
        {"\r\nOK\r\n", "OK"},
        {"\r\nCONNECT 2400\r\n", "CONNECT 2400"},
        {"\n\n\tNO CARRIER\n", "NO CARRIER"},  // control characters are dropped
        {"", ""},
        {"OK", ""},     // nothing ends the line: a quiet second
        {"A\r\n", ""},  // one character is no line
    };
    // Line feeds ahead of the text do not end the line, since nothing has been collected yet.
    // Bytes left over from a case are drained before the next, or they would be read as its start.
    for (const auto& c : cases) {
        modem->reply(c.from_modem);
        read_modem_line();
        EXPECT_EQ(InputLine.view(), c.line) << c.from_modem;
        while (com_char_ready()) com_receive();
    }
}

TEST_F(ModemLineTest, OffHookGetsOkOnTheFirstTryThroughTheCommandsEcho) {
    modem->reply("\r\nNO CARRIER\r\n");  // left from the call
    modem_off_hook();
    // A single command was sent, so neither the stale NO CARRIER nor the echoed ATH1 was taken for
    // a failed try.
    EXPECT_EQ(modem->sent, "\rATH1\r");
    EXPECT_TRUE(modem->dtr.empty());  // no carrier: DTR stays up
    EXPECT_NE(screen_text().find("Going Off-Hook ...OK"), std::string::npos) << screen_text();
}

TEST_F(ModemLineTest, OffHookDropsDtrWhileTheModemHoldsCarrierAndTriesSixTimesAtMost) {
    modem->has_carrier = [] { return true; };
    // Without an answer the modem only echoes, so OK never arrives and every try fails.
    modem->answer = std::nullopt;
    modem_off_hook();
    std::string six;
    for (int i = 0; i < 6; ++i) six += "\rATH1\r";
    EXPECT_EQ(modem->sent, six);
    std::vector<bool> dtr;
    // Each try lowers DTR and raises it again, which makes twelve changes for six tries.
    for (int i = 0; i < 6; ++i) dtr.insert(dtr.end(), {false, true});
    EXPECT_EQ(modem->dtr, dtr);
}

}  // namespace
