// fd:N and telnet:N on a listening socket: no carrier until a caller connects; the first
// caller's call then runs on the connection, and the listening socket is given up.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cerrno>

#include "platform/machine/multitasker.h"
#include "tests/platform/serial/line_fixture.h"

namespace {

using namespace pc;

class ListeningLine : public LineFixture {
  protected:
    void SetUp() override {
        LineFixture::SetUp();
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(listener, 0);
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
        ASSERT_EQ(listen(listener, 4), 0);
        ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    }
    // A caller dials in; -1 with errno when nobody listens any more.
    int dial() const {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return fd;
        }
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    // Given-up slices until the line has carrier, at most a second.
    static bool carrier_within_a_second() {
        for (int slice = 0; slice < 20 && !carrier(); ++slice) intfe_give_up_slice();
        return carrier();
    }
    static LineState state() { return serial_line_status(Com1Base).state; }

    int listener = -1;  // the line's once wired: it closes it
    sockaddr_in address{};
};

TEST_F(ListeningLine, WaitsWithoutCarrierThenCarriesTheFirstCallersCall) {
    wire("fd:" + std::to_string(listener));
    EXPECT_FALSE(carrier());
    EXPECT_EQ(state(), LineState::AwaitingCall);
    door_sends("to nobody");  // goes nowhere and never holds the program

    caller = dial();
    ASSERT_GE(caller, 0);
    ASSERT_TRUE(carrier_within_a_second());
    EXPECT_EQ(state(), LineState::Plugged);
    caller_writes("hello");
    EXPECT_EQ(door_receives(5), "hello");
    door_sends("welcome");
    EXPECT_EQ(caller_reads(7), "welcome");

    EXPECT_EQ(dial(), -1) << "the listening socket is closed once the call is taken";
    EXPECT_EQ(errno, ECONNREFUSED);
}

TEST_F(ListeningLine, TelnetOffersItsOptionsToTheCallerAtOnce) {
    wire("telnet:" + std::to_string(listener));
    caller = dial();
    ASSERT_GE(caller, 0);
    ASSERT_TRUE(carrier_within_a_second());
    EXPECT_EQ(caller_reads(3), std::string("\xFF\xFB\x00", 3)) << "IAC WILL BINARY first";
}

}  // namespace
