// tty:PATH on a pseudo-terminal: raw bytes with the host's speed and format kept, CLOCAL on
// and HUPCL off while the door has it, the settings given back at the end (HUPCL still off,
// so the caller stays connected), and carrier until the far side hangs up.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>

#include "tests/platform/serial/line_fixture.h"

namespace {

using namespace pc;

class TtyLine : public LineFixture {
  protected:
    void SetUp() override {
        LineFixture::SetUp();
        caller = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(caller, 0);
        ASSERT_EQ(grantpt(caller), 0);
        ASSERT_EQ(unlockpt(caller), 0);
        path = ptsname(caller);
        door = open(path.c_str(), O_RDWR | O_NOCTTY);  // the board's own hold on the device
        ASSERT_GE(door, 0);
        termios board{};
        ASSERT_EQ(tcgetattr(door, &board), 0);
        cfsetispeed(&board, B2400);
        cfsetospeed(&board, B2400);
        board.c_cflag = (board.c_cflag & ~CSIZE) | CS7 | PARENB | HUPCL;
        board.c_cflag &= ~CLOCAL;
        ASSERT_EQ(tcsetattr(door, TCSANOW, &board), 0);
        found = now();  // a pseudo-terminal keeps only the settings it has
        wire("tty:" + path);
        EXPECT_TRUE(carrier());
    }
    termios now() const {
        termios settings{};
        tcgetattr(door, &settings);
        return settings;
    }
    std::string path;
    termios found{};
};

TEST_F(TtyLine, RawWithTheHostsSpeedAndFormat) {
    const termios raw = now();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(cfgetospeed(&raw), B2400);
    EXPECT_EQ(raw.c_cflag & (CSIZE | PARENB | CSTOPB), found.c_cflag & (CSIZE | PARENB | CSTOPB));
    EXPECT_EQ(raw.c_cflag & (CLOCAL | HUPCL), static_cast<tcflag_t>(CLOCAL));

    caller_writes("a\r\x03\x13\x7f");
    EXPECT_EQ(door_receives(5), "a\r\x03\x13\x7f");
    door_sends("x\ny");
    EXPECT_EQ(caller_reads(3), "x\ny");
}

TEST_F(TtyLine, GivenBackAsFoundButWithoutHangUpOnClose) {
    init_uarts();
    const termios back = now();
    EXPECT_EQ(back.c_lflag, found.c_lflag);
    EXPECT_EQ(back.c_iflag, found.c_iflag);
    EXPECT_EQ(cfgetospeed(&back), B2400);
    EXPECT_EQ(back.c_cflag, found.c_cflag & ~HUPCL);
}

TEST_F(TtyLine, CarrierEndsWhenTheFarSideHangsUp) {
    close(caller);
    caller = -1;
    intfe_give_up_slice();  // the host reports the hang-up to a waiting program
    EXPECT_FALSE(carrier());
}

}  // namespace
