// A caller's paste, delivered by the host in one piece, reaches the door whole: the line
// hands it to the UART at the chip's bit rate, so the receive ring never overflows while
// the door reads keys.
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/serial/uart.h"
#include "tests/io/serial_fixture.h"

namespace {

class SerialPasteTest : public SerialTest {
  protected:
    void SetUp() override {
        SerialTest::SetUp();
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        caller_ = pair[0];
        door_ = pair[1];
        const int room = 1 << 20;
        setsockopt(caller_, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
        wiring_.emplace("PC_COM1", "fd:" + std::to_string(door_));
        pc::init_uarts();
    }
    void TearDown() override {
        com_close();
        SerialTest::TearDown();  // gives the line back before its descriptors go
        close(caller_);
        close(door_);
    }
    // 115200 bps, so that the paste takes a second rather than five.
    static void fastest_line() {
        pc::outb(pc::Com1Base + pc::UartLcr, 0x83);
        pc::outb(pc::Com1Base + pc::UartData, 1);
        pc::outb(pc::Com1Base + pc::UartIer, 0);
        pc::outb(pc::Com1Base + pc::UartLcr, 0x03);
    }
    // Keys as the door takes them, up to the first CR or until 20 s have passed.
    static std::string keys_until_enter() {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            pc::interrupt_window();
            while (com_char_ready()) {
                got += static_cast<char>(com_receive());
                if (got.back() == '\r') return got;
            }
        }
        return got;
    }

    int caller_ = -1;
    int door_ = -1;
    std::optional<ScopedEnv> wiring_;
};

TEST_F(SerialPasteTest, APasteLargerThanTheRingArrivesWholeOnEitherDriver) {
    std::string paste;
    for (int i = 0; paste.size() < 12000; ++i) paste += std::to_string(i) + ' ';
    paste += '\r';
    for (bool own : {true, false}) {
        SCOPED_TRACE(own ? "own driver" : "BIOS driver");
        fastest_line();
        PortNumber = 0;
        UseBiosDriver = !own;
        com_open();
        ASSERT_EQ(write(caller_, paste.data(), paste.size()), static_cast<ssize_t>(paste.size()));
        EXPECT_EQ(keys_until_enter(), paste);
        com_close();
    }
}

}  // namespace
