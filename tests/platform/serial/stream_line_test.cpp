// fd:N and stdio lines: raw bytes both ways, carrier until the far end closes, DTR dropped
// on a socket hangs up, and a waiting program sleeps until the line has news.
#include "platform/serial/stream_line.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include "platform/console/keyboard.h"
#include "tests/platform/machine/cpu_time.h"
#include "tests/platform/serial/line_fixture.h"

namespace {

using namespace pc;

constexpr std::uint8_t CtrlK = 11;

std::string every_byte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

class FdLine : public LineFixture {
  protected:
    void SetUp() override {
        LineFixture::SetUp();
        connect_socket();
        wire("fd:" + std::to_string(door));
    }
};

TEST_F(FdLine, CarriesEveryByteUnchangedBothWays) {
    EXPECT_TRUE(carrier());
    caller_writes(every_byte());
    EXPECT_EQ(door_receives(256), every_byte());
    door_sends(every_byte());
    EXPECT_EQ(caller_reads(256), every_byte());
}

TEST_F(FdLine, CarrierHoldsUntilTheFarEndClosesAfterItsLastBytes) {
    caller_writes("bye");
    close(caller);
    caller = -1;
    EXPECT_EQ(door_receives(3), "bye");
    const std::uint8_t modem = com1(UartMsr);
    EXPECT_EQ(modem & (MsrDcd | MsrDeltaDcd), MsrDeltaDcd);
    door_sends("nobody listens");  // no signal, no wait
    EXPECT_TRUE(com1(UartLsr) & LsrHoldingEmpty);
}

TEST_F(FdLine, DroppingDtrClosesTheConnection) {
    outb(Com1Base + UartMcr, McrRts);
    char c;
    EXPECT_EQ(read(caller, &c, 1), 0) << "the caller sees the call end";
    EXPECT_FALSE(carrier());
}

TEST_F(FdLine, ACallerWhoStopsReadingHoldsOutputWhileTheProgramSleeps) {
    const int size = 1 << 16;
    ASSERT_EQ(setsockopt(door, SOL_SOCKET, SO_SNDBUF, &size, sizeof size), 0);
    std::size_t sent = 0;
    while (com1(UartLsr) & LsrHoldingEmpty) {
        outb(Com1Base + UartData, static_cast<std::uint8_t>(sent++));
        ASSERT_LT(sent, 10u << 20) << "the line never filled";
    }
    const CpuMeter meter;
    for (int i = 0; i < 5; ++i) intfe_give_up_slice();
    EXPECT_GE(meter.wall_ms(), 250);
    EXPECT_LT(meter.cpu_ms(), 30) << "waiting for the caller costs no CPU";
    EXPECT_FALSE(com1(UartLsr) & LsrHoldingEmpty);

    std::string got = caller_reads(sent, 200);
    EXPECT_LT(got.size(), sent) << "the rest waits on the host side and in the UART";
    const CpuMeter woken;
    intfe_give_up_slice();
    EXPECT_LT(woken.wall_ms(), 40) << "room on the line ends the slice";
    EXPECT_TRUE(com1(UartLsr) & LsrHoldingEmpty);
    for (int slice = 0; slice < 20 && got.size() < sent; ++slice) {
        got += caller_reads(sent - got.size(), 100);
        intfe_give_up_slice();
    }
    ASSERT_EQ(got.size(), sent);
    for (std::size_t i = 0; i < sent; ++i) {
        ASSERT_EQ(static_cast<std::uint8_t>(got[i]), static_cast<std::uint8_t>(i)) << i;
    }
}

// Output gathers on the host side: it goes when the program waits, or in one large
// write once enough has gathered during long output.
TEST_F(FdLine, OutputGoesInLargeWritesWhenTheProgramWaitsOrEnoughHasGathered) {
    const auto put = [](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_TRUE(com1(UartLsr) & LsrHoldingEmpty);
            outb(Com1Base + UartData, static_cast<std::uint8_t>('a' + i % 26));
        }
    };
    put(100);
    (void)com1(UartLsr);  // an interrupt window
    EXPECT_EQ(caller_reads(100, 50), "") << "a little waits for the program to wait";
    intfe_give_up_slice();
    EXPECT_EQ(caller_reads(100).size(), 100u);

    put(HostStream::WorthWriting + 100);
    EXPECT_GE(caller_reads(HostStream::WorthWriting, 200).size(), HostStream::WorthWriting);
}

// While the program's stop key waits at the console, output it would drop stays on the
// host side: the program takes the key before any more goes.
TEST_F(FdLine, NoOutputGoesPastTheSysopsStopKey) {
    (void)carrier();  // the line is wired at first use
    set_stop_key(CtrlK);
    push_key({CtrlK, 0x25});
    door_sends("stopped");
    EXPECT_EQ(caller_reads(7, 50), "");
    (void)int16_read_key();
    intfe_give_up_slice();
    EXPECT_EQ(caller_reads(7), "stopped") << "it goes once the key is taken";
    set_stop_key(0);
}

TEST_F(FdLine, InputEndsAGivenUpSliceAtOnce) {
    (void)carrier();  // the line is wired at first use
    caller_writes("k");
    const CpuMeter meter;
    intfe_give_up_slice();
    EXPECT_LT(meter.wall_ms(), 30);
    EXPECT_EQ(door_receives(), "k");
}

// The stdio form on pipes, as a board that runs doors on pipes hands the caller over.
class PipeLine : public LineFixture {
  protected:
    void SetUp() override {
        LineFixture::SetUp();
        ASSERT_EQ(pipe(to_door), 0);
        ASSERT_EQ(pipe(from_door), 0);
        plug_serial_line(1, make_stream_line(to_door[0], from_door[1]));
    }
    void TearDown() override {
        LineFixture::TearDown();
        for (int fd : {to_door[0], to_door[1], from_door[0], from_door[1]}) {
            if (fd >= 0) close(fd);
        }
    }
    int to_door[2] = {-1, -1};
    int from_door[2] = {-1, -1};
};

TEST_F(PipeLine, CarriesBytesAndLosesCarrierAtTheEndOfInput) {
    ASSERT_EQ(write(to_door[1], "in\xff", 3), 3);
    door_sends("out\xff");
    char got[4];
    ASSERT_EQ(read(from_door[0], got, 4), 4);
    EXPECT_EQ(std::string(got, 4), "out\xff");
    close(to_door[1]);
    to_door[1] = -1;
    EXPECT_EQ(door_receives(3), "in\xff");
    EXPECT_FALSE(carrier());
}

TEST_F(PipeLine, AReaderThatGoesAwayEndsTheCallWithoutASignal) {
    close(from_door[0]);
    from_door[0] = -1;
    door_sends("lost");
    EXPECT_FALSE(carrier());
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

}  // namespace
