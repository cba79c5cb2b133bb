// What each driver sees of the PC, access by access: the port values and the interrupts
// for a short output and input, as the 8250 and the 8259 must give them. The machinery
// under the chips may change; this traffic may not.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/serial/uart.h"
#include "tests/io/serial_fixture.h"

namespace {

using SerialTraceTest = SerialTest;

std::vector<std::string> Trace;

void record(bool write, std::uint16_t port, std::uint8_t value) {
    char entry[16];
    std::snprintf(entry, sizeof entry, "%s %03X %02X", write ? "out" : "in", port, value);
    Trace.emplace_back(entry);
}

constexpr std::uint8_t Com1Vector = 0x0C;
pc::InterruptHandler DriverHandler = nullptr;

// The driver's handler, entered where the CPU takes the interrupt.
void taken() {
    Trace.emplace_back("int 0C");
    DriverHandler();
}

// From here on every access and every interrupt of COM1 is recorded.
void follow_com1() {
    pc::InterruptVector vector = pc::get_interrupt_vector(Com1Vector);
    if (vector.handler != nullptr && vector.handler != taken) {
        DriverHandler = vector.handler;
        vector.handler = taken;
        pc::set_interrupt_vector(Com1Vector, vector);
    }
    Trace.clear();
    pc::probe_ports(record);
}

std::vector<std::string> taken_trace() {
    pc::probe_ports(nullptr);
    return std::move(Trace);
}

// Line status with both transmitter bits (60), 61 with a received byte; modem status with
// carrier and CTS (90). IIR: 02 transmitter empty, 04 received data, 01 none pending.
TEST_F(SerialTraceTest, TheOwnDriverSendsAByteAnInterruptAndReceivesEachByteOnItsOwn) {
    pc::MemoryLine& line = open_on(1, true);
    follow_com1();
    com_send("AB");
    EXPECT_EQ(taken_trace(), (std::vector<std::string>{
                                 // The kick, with the interrupt held off: nothing received,
                                 // the transmitter empty, CTS up: the first byte.
                                 "in 3FD 60", "in 3FD 60", "in 3FE 90", "out 3F8 41",
                                 // The line took it: transmitter empty at sti.
                                 "int 0C", "in 3FA 02", "in 3FD 60", "in 3FE 90", "out 3F8 42",
                                 "in 3FA 02", "in 3FD 60",  // the ring is empty
                                 "in 3FA 01", "out 020 20"}));
    EXPECT_EQ(line.take_sent(), "AB");

    follow_com1();
    line.type("xy");
    EXPECT_TRUE(com_carrier());  // its modem status read is a window
    EXPECT_EQ(taken_trace(),
              (std::vector<std::string>{"int 0C", "in 3FA 04", "in 3FD 61", "in 3F8 78",
                                        "in 3FA 01", "out 020 20",
                                        // The next byte reached the receiver once the first was
                                        // read: an interrupt of its own.
                                        "int 0C", "in 3FA 04", "in 3FD 61", "in 3F8 79",
                                        "in 3FA 01", "out 020 20", "in 3FE 90"}));
    EXPECT_EQ(com_receive(), 'x');
    EXPECT_EQ(com_receive(), 'y');

    // A line that takes nothing keeps the byte in the chip: no interrupt until it goes.
    follow_com1();
    line.allow(0);
    com_send("C");
    line.allow(std::nullopt);
    EXPECT_TRUE(com_carrier());
    EXPECT_EQ(taken_trace(),
              (std::vector<std::string>{"in 3FD 60", "in 3FD 60", "in 3FE 90", "out 3F8 43",
                                        "int 0C", "in 3FA 02", "in 3FD 60", "in 3FA 01",
                                        "out 020 20", "in 3FE 90"}));
    EXPECT_EQ(line.take_sent(), "C");
    com_close();
}

TEST_F(SerialTraceTest, TheBiosDriverPollsTheLineStatusForEachByte) {
    pc::MemoryLine& line = open_on(1, false);
    follow_com1();
    com_send("AB");
    EXPECT_EQ(taken_trace(),
              (std::vector<std::string>{"in 3FD 60", "out 3F8 41", "in 3FD 60", "out 3F8 42"}));
    EXPECT_EQ(line.take_sent(), "AB");

    follow_com1();
    line.type("xy");
    EXPECT_TRUE(com_char_ready());
    EXPECT_TRUE(com_char_ready());
    EXPECT_EQ(taken_trace(),
              (std::vector<std::string>{// Status (line, modem), then the byte once it is there.
                                        "in 3FD 61", "in 3FE 90", "in 3FD 61", "in 3F8 78",
                                        "in 3FD 61", "in 3FE 90", "in 3FD 61", "in 3F8 79"}));
    EXPECT_EQ(com_receive(), 'x');
    EXPECT_EQ(com_receive(), 'y');
    com_close();
}

}  // namespace
