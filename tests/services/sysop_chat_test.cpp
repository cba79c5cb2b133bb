/*
 * Runs the sysop's chat from scripted keys and compares what the caller is sent, what the caller
 * log gets and which state is left behind. Keys are queued with type or press; the wait hook hands
 * them over while sysop_chat waits, and Esc or the end of the call lets it return. A test
 * therefore has to arrange the ending key before it starts the chat.
 */
#include "services/sysop_chat.h"

#include <deque>

#include "platform/console/ansi_console.h"
#include "platform/dos/console_device.h"
#include "services/sysop_keys.h"
#include "services_fixture.h"
#include "support/saved_text.h"

namespace {

class SysopChatTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        savestr(PcboardDat.CallerLogName, "CALLER");
        PcboardSys.set_i16(pcbsys::LogonMinute, 12 * 60);
        PcboardSys.set_i16(pcbsys::TimeLimit, 60);
        // Echo beyond column 78 goes through the console driver: the wrap reads its cursor.
        pc::init_ansi_console();
        pc::install_ansi_console();
        // The key queue is a function static and outlives a test, so leftovers are dropped here.
        typist().clear();
        Hooks.on_wait = [](Wait& wait) {
            // A key goes in only when the buffer is empty, and before watch_wait looks, so
            // scripted keys do not pile up in it.
            if (!typist().empty() && !pc::int16_key_waiting()) {
                pc::push_key(typist().front());
                typist().pop_front();
            }
            return watch_wait(wait);
        };
    }
    void TearDown() override {
        pc::set_console_device(nullptr);
        ServicesTest::TearDown();
    }
    // Keys typed one at a time while the door waits for a key, as a person types: none
    // is taken up by the output before it.
    static void type(const std::string& keys) {
        for (char c : keys) typist().push_back({static_cast<std::uint8_t>(c), 0});
    }
    static void press(std::uint8_t scan) { typist().push_back({0, scan}); }
    static std::deque<pc::PcKey>& typist() {
        static std::deque<pc::PcKey> keys;
        return keys;
    }
    std::string chat() {
        start_capture();
        sysop_chat();
        return captured();
    }
    static std::string log_line(const std::string& text) {
        std::string line = "      " + text;
        line.resize(62, ' ');
        return line + "\r\n";
    }
    // Both texts hold the time 12:00, so tests that compare them set the clock to noon first.
    static constexpr const char* Opening = "\r\n\r\nSysop CHAT active at 12:00\r\n";
    static constexpr const char* Closing = "\r\nSysop CHAT ended at 12:00\r\n\r\n";
};

TEST_F(SysopChatTest, SysopTypesUntilEscAndBothEndsAreLogged) {
    PcboardSys.set_text(pcbsys::Display, " 0");
    write_file("VELCHAT", "Chat with your sysop.\r\n");
    set_time(12, 0);
    // Return is echoed as CR LF and the backspace as back, blank, back, which wipes the k and
    // leaves o! on the line.
    type("hi\rok\b!\x1b");
    EXPECT_EQ(chat(), std::string(Opening) + "Chat with your sysop.\r\nhi\r\nok\b \b!" + Closing);
    EXPECT_FALSE(ChatActive);
    EXPECT_EQ(PcboardSys.text(pcbsys::Display), "-1");  // the sysop sees the chat
    EXPECT_EQ(file_text("CALLER"),
              log_line("Sysop CHAT active at 12:00") + log_line("Sysop CHAT ended at 12:00"));
    EXPECT_EQ(ActivityCode, '7');  // until the next key wait puts its own code back
}

// Of the five keys before Esc only the a is echoed, between the switch to the sysop's colour and
// the switch back.
TEST_F(SysopChatTest, KeysThatEchoNothingAndTheSysopsColour) {
    AnsiCaller = true;
    set_time(12, 0);
    // Backspace at column 1 has nothing to take back.
    type(std::string("\b\n\x1a\xff", 4) + "a\x1b");
    const std::string out = chat();
    EXPECT_NE(out.find("12:00\r\n\x1b[1;32ma\r\n\x1b[1;37mSysop CHAT ended"), std::string::npos)
        << out;
    EXPECT_EQ(out.find('\b'), std::string::npos);
    EXPECT_EQ(out.find('\x1a'), std::string::npos);
}

// A blank typed after 68 characters is echoed and then breaks the line, so y starts a new one.
// Without a blank the line runs to column 78 and the 79th z wraps alone. After 78 w's the wrap
// uses up one of the two blanks, and the other comes out before v.
TEST_F(SysopChatTest, WordsWrapAtColumn68AndEveryCharacterPast78) {
    set_time(12, 0);
    type(std::string(68, 'x') + " y" + "\r" + std::string(79, 'z') + "\r" + std::string(78, 'w') +
         "  v\x1b");
    const std::string out = chat();
    const std::string body = std::string(68, 'x') + " \r\ny\r\n" + std::string(78, 'z') +
                             "\r\nz\r\n" + std::string(78, 'w') + "\r\n v";
    EXPECT_EQ(out, std::string(Opening) + body + Closing);
}

TEST_F(SysopChatTest, TheTimeLimitWaitsUntilTheChatEnds) {
    set_time(13, 30);  // 90 minutes into a 60-minute call
    type("a\x1b");
    chat();
    EXPECT_FALSE(CallOver);
    check_time_exceeded();
    EXPECT_TRUE(CallOver);
}

TEST_F(SysopChatTest, NoKeyboardTimeOutWhileChatting) {
    PcboardDat.KeyboardTimeout = 1;
    auto base = std::chrono::system_clock::now();
    int reads = 0;
    // Five silent minutes on the PC clock, then the sysop's Esc.
    pc::set_clock_source([&] {
        // The clock moves on one second per reading, so the 300th reading queues Esc five minutes
        // in.
        if (++reads == 300) type("\x1b");
        return base + std::chrono::seconds(reads);
    });
    chat();
    EXPECT_GE(reads, 300);
    EXPECT_FALSE(CallOver);
}

TEST_F(SysopChatTest, TheEndOfTheCallEndsTheChatAndIsLogged) {
    set_time(12, 0);
    press(66);  // F8 while in chat
    chat();
    EXPECT_TRUE(CallOver);
    EXPECT_FALSE(ChatActive);
    // The end of the chat is logged even though the call ended inside it, so its line follows the
    // disconnect.
    EXPECT_EQ(file_text("CALLER"), log_line("Sysop CHAT active at 12:00") +
                                       log_line("Automatic Disconnect Completed!") +
                                       log_line("Sysop CHAT ended at 12:00"));
}

TEST_F(SysopChatTest, F10StartsItAndASecondF10InsideItDoesNothing) {
    set_time(12, 0);
    type("a");
    press(68);
    type("b\x1b");
    start_capture();
    // Code 68 is F10. A nested chat would show as a second opening text between a and b.
    sysop_key(68);
    EXPECT_EQ(captured(), std::string(Opening) + "ab" + Closing);
    EXPECT_EQ(LineCount, 2000);
}

}  // namespace
