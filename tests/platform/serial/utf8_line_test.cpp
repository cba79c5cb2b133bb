// ",utf8" on a wiring: PC characters go to the caller as UTF-8 glyphs with the controls
// kept, and what the caller types comes to the UART as one PC character each, whether it
// arrives whole, split across reads or inside telnet framing.
#include "tests/platform/serial/line_fixture.h"

namespace {

using namespace pc;
using namespace std::string_literals;

class Utf8Line : public LineFixture {
  protected:
    void SetUp() override {
        LineFixture::SetUp();
        connect_socket();
    }
};

TEST_F(Utf8Line, PcCharactersGoOutAsGlyphsAndControlsStayControls) {
    wire("fd:" + std::to_string(door) + ",utf8");
    door_sends("\x1b[1;33m\xC9\xCD\xBB\r\n\xB0\xB1\xB2\xDB \xE1\x82\x07\b\x18");
    const std::string expected =
        "\x1b[1;33m\u2554\u2550\u2557\r\n\u2591\u2592\u2593\u2588 \u00DF\u00E9\x07\b\x18";
    EXPECT_EQ(caller_reads(expected.size()), expected);
}

TEST_F(Utf8Line, TypedCharactersArriveAsOnePcCharacterEach) {
    wire("fd:" + std::to_string(door) + ",utf8");
    caller_writes("Caf\xC3");
    EXPECT_EQ(door_receives(3), "Caf");
    caller_writes("\xA9 \xC2\xBD \xE2\x96\x88\r");
    EXPECT_EQ(door_receives(6), "\x82 \xAB \xDB\r");
}

TEST_F(Utf8Line, InvalidUtf8IsDroppedAndACharacterWithoutAPcFormIsRefusedWithABeep) {
    wire("fd:" + std::to_string(door) + ",utf8");
    caller_writes(
        "\x80"
        "a\xC3(\xED\xA0\x80"
        "b\xE2\x82\xAC\xE2\x98\xBA"
        "c");
    EXPECT_EQ(door_receives(4), "a(bc");
    door_sends("");                         // the program waits: the line writes
    EXPECT_EQ(caller_reads(2, 100), "\a");  // one beep for the piece that held both
}

TEST_F(Utf8Line, TheWiringSaysWhatArrivesIsDecoded) {
    for (const std::string_view suffix : {"", ",utf8"}) {
        wire("fd:" + std::to_string(door) + std::string(suffix));
        EXPECT_EQ(serial_line_status(Com1Base).utf8, !suffix.empty()) << suffix;
    }
}

TEST_F(Utf8Line, TelnetFramingIsUndoneFirst) {
    wire("telnet:" + std::to_string(door) + ",utf8");
    EXPECT_TRUE(carrier());                   // the port is wired at its first use
    EXPECT_EQ(caller_reads(15).size(), 15u);  // the options offered
    caller_writes("\xC3\xff\xf1\xA9\r\n");    // a NOP between the bytes of one character
    EXPECT_EQ(door_receives(2), "\x82\r");
    door_sends("\xC4\xFF");
    EXPECT_EQ(caller_reads(5), "\u2500\u00A0");  // no 255 byte in UTF-8: nothing doubled
}

}  // namespace
