// Interrupt 14h: send, receive and status on the UART whose address stands in the BIOS
// table; waits time out only when nothing can come, and a slow caller sets the pace.
#include "platform/serial/bios_serial.h"

#include <sys/wait.h>

#include "platform/machine/interrupt_window.h"
#include "platform/machine/io_ports.h"
#include "platform/serial/memory_line.h"
#include "platform/serial/serial_ports.h"
#include "tests/platform/machine/cpu_time.h"
#include "tests/platform/serial/line_fixture.h"

namespace {

using namespace pc;

using Int14 = LineFixture;

TEST_F(Int14, StatusGivesLineStatusInAhAndModemStatusInAl) {
    MemoryLine& line = plug_memory_line(1);
    line.type_with_error('q', LsrFraming);
    const SerialResult status = int14_status(0);
    EXPECT_EQ(status.ah, LsrDataReady | LsrFraming | LsrHoldingEmpty | LsrTransmitterEmpty);
    EXPECT_EQ(status.al, MsrDcd | MsrCts);
    line.set_carrier(false);
    EXPECT_EQ(int14_status(0).al, MsrCts | MsrDeltaDcd);
    EXPECT_EQ(int14_status(0).ah & LsrErrors, 0) << "the status read cleared the error";
}

TEST_F(Int14, ReceiveAndSendMoveOneByte) {
    MemoryLine& line = plug_memory_line(1);
    line.type("\xc1");
    const SerialResult got = int14_receive(0);
    EXPECT_EQ(got.ah, 0);
    EXPECT_EQ(got.al, 0xC1) << "no bit is stripped";
    const SerialResult sent = int14_send(0, 'z');
    EXPECT_EQ(sent.ah & SerialTimeOut, 0);
    EXPECT_EQ(line.take_sent(), "z");
}

TEST_F(Int14, TheBiosTableSaysWhichUartAPortIs) {
    MemoryLine& com2 = plug_memory_line(2);
    set_bios_data_word(BiosSerialTable, Com2Base);
    int14_send(0, 'm');
    EXPECT_EQ(com2.take_sent(), "m");
    set_bios_data_word(BiosSerialTable + 6, 0);  // no COM4
    EXPECT_EQ(int14_status(3).ah, SerialTimeOut);
    EXPECT_EQ(int14_send(3, 'x').ah, SerialTimeOut);
    EXPECT_EQ(int14_send(9, 'x').ah, SerialTimeOut);
}

TEST_F(Int14, WaitsTimeOutAfterAboutASecondWithoutCostingCpu) {
    MemoryLine& line = plug_memory_line(1);
    const CpuMeter meter;
    EXPECT_EQ(int14_receive(0).ah & SerialTimeOut, SerialTimeOut);
    line.set_carrier(false);
    line.allow(0);
    outb(Com1Base + UartData, 'a');  // the transmitter stays busy
    EXPECT_EQ(int14_send(0, 'b').ah & SerialTimeOut, SerialTimeOut);
    EXPECT_GE(meter.wall_ms(), 1900);
    EXPECT_LT(meter.wall_ms(), 3000);
    EXPECT_LT(meter.cpu_ms(), 100);
    line.allow(std::nullopt);
    interrupt_window();
    EXPECT_EQ(line.take_sent(), "a") << "the byte refused on time-out was never written";
}

// A caller in another process who reads a little at a time: everything sent through the
// BIOS arrives, once and in order, however long the caller takes.
TEST_F(Int14, ASlowCallerGetsEveryByteInOrder) {
    connect_socket();
    constexpr int Total = 200000;  // far more than the socket holds
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        close(door);
        int at = 0;
        char chunk[512];
        while (at < Total) {
            usleep(2000);
            const ssize_t n = read(caller, chunk, sizeof chunk);
            if (n <= 0) _exit(2);
            for (ssize_t i = 0; i < n; ++i, ++at) {
                if (static_cast<unsigned char>(chunk[i]) != (at * 7) % 251) _exit(1);
            }
        }
        _exit(at == Total ? 0 : 3);
    }
    wire("fd:" + std::to_string(door));
    for (int i = 0; i < Total; ++i) {
        ASSERT_EQ(int14_send(0, static_cast<std::uint8_t>((i * 7) % 251)).ah & SerialTimeOut, 0);
    }
    init_uarts();  // program end: the byte still in the UART goes out too
    int status = 0;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
