#include "services/carrier_watch.h"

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
        EXPECT_LT(waited, c.wait_ms + 100) << c.connect;
    }
}

TEST_F(CarrierWatchTest, OffHookReturnsAtOnceWithoutAPort) {
    const std::int32_t start = millis_since_midnight();
    modem_off_hook();
    EXPECT_LT(millis_since_midnight() - start, 100);
    EXPECT_EQ(screen_row(1), "");
}

}  // namespace
