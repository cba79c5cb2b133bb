// telnet:N: options offered at once, 255 doubled out and undone in, CR NUL and CR LF taken
// as CR, and every command and sub-negotiation kept from the door.
#include "tests/platform/serial/line_fixture.h"

namespace {

using namespace pc;
using namespace std::string_literals;

const std::string Offers =
    "\xff\xfb\x00"s  // WILL BINARY
    "\xff\xfd\x00"s  // DO BINARY
    "\xff\xfb\x01"   // WILL ECHO
    "\xff\xfb\x03"   // WILL SUPPRESS-GO-AHEAD
    "\xff\xfd\x03";  // DO SUPPRESS-GO-AHEAD

class TelnetLine : public LineFixture {
  protected:
    void SetUp() override {
        LineFixture::SetUp();
        connect_socket();
        wire("telnet:" + std::to_string(door));
        EXPECT_TRUE(carrier());
        EXPECT_EQ(caller_reads(Offers.size()), Offers);
    }
};

struct Framing {
    const char* name;
    std::string client;
    std::string door;
};

void PrintTo(const Framing& row, std::ostream* out) {
    *out << row.name;
}

const Framing Rows[] = {
    {"doubled_255_is_one",
     std::string("a\xff\xff"
                 "b"),
     "a\xff"
     "b"},
    {"cr_nul_is_cr", "x\r\0y"s, "x\ry"},
    {"cr_lf_is_cr", "x\r\ny", "x\ry"},
    {"bare_lf_stays", "x\ny", "x\ny"},
    {"cr_cr_lf", "\r\r\n", "\r\r"},
    {"commands_dropped",
     "a\xff\xf1\xff\xf3"
     "b",
     "ab"},  // NOP, BREAK
    {"subnegotiation_dropped",
     "a\xff\xfa\x18\x00VT100\xff\xf0"s
     "b",
     "ab"},
    {"negotiation_dropped",
     "a\xff\xfd\x01\xff\xfb\x00"s
     "\xff\xfb\x1f"
     "b",
     "ab"},
};

class TelnetFraming : public TelnetLine, public ::testing::WithParamInterface<Framing> {};

TEST_P(TelnetFraming, DoorSeesOnlyTheCallersBytes) {
    const Framing& row = GetParam();
    for (char c : row.client) caller_writes(std::string(1, c));  // split at every byte
    EXPECT_EQ(door_receives(row.door.size(), 300), row.door);
    caller_writes(row.client);  // and in one piece
    EXPECT_EQ(door_receives(row.door.size(), 300), row.door);
}

INSTANTIATE_TEST_SUITE_P(Table, TelnetFraming, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TelnetLine, ByteTwoFiftyFiveGoesOutDoubled) {
    door_sends(
        "a\xff"
        "b\xff");
    EXPECT_EQ(caller_reads(6),
              "a\xff\xff"
              "b\xff\xff");
}

TEST_F(TelnetLine, AnOptionNotOfferedIsRefused) {
    caller_writes("\xff\xfb\x1f");  // WILL NAWS
    intfe_give_up_slice();
    EXPECT_EQ(caller_reads(3), "\xff\xfe\x1f");  // DONT NAWS
}

TEST_F(TelnetLine, DroppingDtrHangsUp) {
    outb(Com1Base + UartMcr, McrRts);
    char c;
    EXPECT_EQ(read(caller, &c, 1), 0);
    EXPECT_FALSE(carrier());
}

}  // namespace
