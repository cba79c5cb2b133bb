// Bytes through both drivers: order, the caller's pace, flow stop, Ctrl-K, CTS, carrier,
// damaged bytes and a 7-bit caller.
#include <string>

#include "platform/serial/uart.h"
#include "tests/io/serial_fixture.h"

namespace {

using SerialFlowTest = SerialTest;

// Running numbers make a lost, doubled or swapped byte show up in a comparison. The last number is
// cut where needed to give exactly the asked size.
std::string numbered(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + ' ';
    text.resize(size);
    return text;
}

// Cuts the text into pieces of at most 255 bytes, so 1000 bytes go as 255, 255, 255 and 235. An
// empty text makes no com_send() call at all.
void send_all(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); at += 255) com_send(text.substr(at, 255));
}

TEST_F(SerialFlowTest, BytesGoBothWaysInOrderOnEitherDriver) {
    for (bool own : {true, false}) {
        power_on();
        pc::MemoryLine& line = open_on(1, own);
        line.type("hello\x13there");  // Ctrl-S is an ordinary key while a key is awaited
        // With the stop character moved to 255, Ctrl-S arrives as a key instead of holding output.
        FlowStopChar = 255;
        EXPECT_EQ(receive_all(), "hello\x13there") << own;
        const std::string text = numbered(2000);
        send_all(text);
        com_drain();
        EXPECT_EQ(line.take_sent(), text) << own;
        com_close();
    }
}

TEST_F(SerialFlowTest, ASlowCallerHoldsOutputBackWithoutLosingAByte) {
    pc::MemoryLine& line = open_on(1, true);
    // The line takes 100 bytes and then no more, so 2500 of the 2600 have to wait on the door's
    // side. take_sent() also removes what it returns, which is why the second check starts at byte
    // 100.
    line.allow(100);
    const std::string text = numbered(2600);
    send_all(text);
    EXPECT_EQ(line.take_sent(), text.substr(0, 100));
    line.allow(std::nullopt);
    com_drain();
    EXPECT_EQ(line.take_sent(), text.substr(100));
    com_close();
}

TEST_F(SerialFlowTest, FlowStopHoldsOutputAndTheNextByteResumesUnseen) {
    pc::MemoryLine& line = open_on(1, true);
    com_send("one ");
    line.type("\x13");
    // The interrupt window inside receive_all() lets the driver see the Ctrl-S. It sets OutputHeld
    // and is not handed over as a key.
    EXPECT_EQ(receive_all(), "");
    EXPECT_TRUE(OutputHeld);
    // Throws away the text sent before the stop, so that the next check sees only what leaves
    // during the hold.
    line.take_sent();
    com_send("two");
    EXPECT_EQ(line.take_sent(), "");
    line.type("x");
    EXPECT_EQ(receive_all(), "");  // the resuming byte is no key
    com_drain();
    EXPECT_EQ(line.take_sent(), "two");
    EXPECT_FALSE(OutputHeld);
    com_close();
}

TEST_F(SerialFlowTest, CtrlKFromTheCallerEmptiesBothRingsAndStopsOutput) {
    pc::MemoryLine& line = open_on(1, true);
    // With the line shut, the 1000 bytes stay queued and Ctrl-K has something to discard. It also
    // drops the q already received and the keys in TypeAhead.
    line.allow(0);
    TypeAhead = "abc";
    send_all(numbered(1000));
    line.type("q");
    com_send("");  // a window: the interrupt takes the caller's key
    line.type("\x0b");
    EXPECT_EQ(receive_all(), "");
    EXPECT_EQ(LineCount, 9000);
    EXPECT_TRUE(TypeAhead.empty());
    line.allow(std::nullopt);
    com_drain();
    EXPECT_EQ(line.take_sent(), "0");  // only the byte the chip already held
    com_close();
}

TEST_F(SerialFlowTest, LowCtsHoldsQueuedBytesUntilItRises) {
    for (bool ignore : {false, true}) {
        power_on();
        // With IgnoreCts set, the text leaves at once despite the low signal, so nothing remains
        // for the second check. Otherwise it waits until CTS rises.
        PcboardDat.IgnoreCts = ignore;
        pc::MemoryLine& line = open_on(1, true);
        line.set_cts(false);
        com_send("wait");
        EXPECT_EQ(line.take_sent(), ignore ? "wait" : "") << ignore;
        line.set_cts(true);
        com_drain();
        EXPECT_EQ(line.take_sent(), ignore ? "" : "wait") << ignore;
        com_close();
    }
}

TEST_F(SerialFlowTest, DamagedBytesAndTheEndOfCallCodeNeverBecomeKeys) {
    pc::MemoryLine& line = open_on(1, true);
    line.type("a");
    line.type_with_error('b', pc::LsrFraming);
    // E3h is 227, the value com_receive() gives when the carrier is gone, so a received one must
    // be dropped or it would look like a hang-up. The literal is split because the c would
    // otherwise be read as another hex digit of the escape.
    line.type(
        "\xe3"
        "c");
    line.type_with_error('d', pc::LsrOverrun | pc::LsrBreak);
    EXPECT_EQ(receive_all(), "ac");
    com_close();
}

TEST_F(SerialFlowTest, ASevenBitCallerLosesBitSevenOnTheOwnDriverOnly) {
    for (bool own : {true, false}) {
        power_on();
        SevenBitCaller = true;
        pc::MemoryLine& line = open_on(1, own);
        // C1h without bit 7 is 41h, the letter A. The BIOS driver hands the byte over unchanged.
        line.type("\xc1");
        EXPECT_EQ(receive_all(), own ? "A" : "\xc1") << own;
        com_close();
    }
}

TEST_F(SerialFlowTest, CarrierGoneGivesTheEndOfCallCode) {
    for (bool own : {true, false}) {
        power_on();
        pc::MemoryLine& line = open_on(1, own);
        EXPECT_TRUE(com_carrier());
        line.set_carrier(false);
        EXPECT_FALSE(com_carrier()) << own;
        // With no byte waiting, the call still returns, giving the code instead of a key.
        EXPECT_EQ(com_receive(), 227) << own;
        com_close();
    }
}

// A resident driver has shown the escape sequences as text on the console: they are wiped.
TEST_F(SerialFlowTest, TheBiosDriverWipesEchoedEscapeSequences) {
    screen_init();
    DoorDrawsScreen = false;
    pc::MemoryLine& line = open_on(1, false);
    bios_goto(1, 1);
    window_write("Hi\x1b[1;31m");  // as the resident driver echoed it
    // The sequence is cut in the middle, so the wiping has to carry over from one com_send() to
    // the next. Only Hi stays on the row and the cursor returns to column 3, while the caller
    // still gets every byte.
    com_send("Hi\x1b[1;3");
    com_send("1m");
    EXPECT_EQ(row(1), "Hi" + std::string(78, ' '));
    EXPECT_EQ(cursor_col(), 3);
    EXPECT_EQ(line.take_sent(), "Hi\x1b[1;31m");
    com_close();
}

}  // namespace
