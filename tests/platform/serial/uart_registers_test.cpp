// The 8250's registers as a driver programs them: power-on state, the divisor latch, the
// modem-control lines, OUT2 gating the interrupt line, and a transmitter held by the line.
#include <gtest/gtest.h>

#include "platform/machine/interrupt_window.h"
#include "platform/serial/memory_line.h"
#include "tests/platform/serial/serial_hardware.h"

namespace {

using namespace pc;

using UartRegisters = SerialHardware;

TEST_F(UartRegisters, PowerOnAsTheBoardLeavesThePort) {
    plug_memory_line(2);
    const std::uint16_t base = Com2Base;
    EXPECT_EQ(inb(base + UartIer), 0);
    EXPECT_EQ(inb(base + UartLcr), 0x03) << "8 data bits, no parity, 1 stop bit";
    EXPECT_EQ(inb(base + UartMcr), McrDtr | McrRts) << "the call is up: DTR and RTS, no OUT2";
    EXPECT_EQ(inb(base + UartLsr), LsrHoldingEmpty | LsrTransmitterEmpty);
    EXPECT_EQ(inb(base + UartMsr), MsrDcd | MsrCts) << "no change to report yet";
    EXPECT_EQ(inb(base + UartIir), IirNonePending);
}

TEST_F(UartRegisters, DivisorLatchBitSwitchesTheFirstTwoRegisters) {
    MemoryLine& line = plug_memory_line(1);
    outb(Com1Base + UartIer, IerReceived);
    outb(Com1Base + UartLcr, 0x83);
    EXPECT_EQ(com1(UartData), 6) << "19200 bps";
    EXPECT_EQ(com1(UartIer), 0);
    outb(Com1Base + UartData, 12);
    outb(Com1Base + UartIer, 0);
    outb(Com1Base + UartLcr, 0x03);
    EXPECT_EQ(com1(UartIer), IerReceived) << "the latch write left IER alone";
    EXPECT_EQ(line.take_sent(), "") << "a latch write is not a byte for the line";
    outb(Com1Base + UartLcr, 0x83);
    EXPECT_EQ(com1(UartData), 12);
}

TEST_F(UartRegisters, ModemControlDrivesDtrAndRtsOnTheLine) {
    MemoryLine& line = plug_memory_line(1);
    outb(Com1Base + UartMcr, McrRts | McrOut2);
    EXPECT_FALSE(line.dtr());
    EXPECT_TRUE(line.rts());
    outb(Com1Base + UartMcr, McrDtr);
    EXPECT_TRUE(line.dtr());
    EXPECT_FALSE(line.rts());
    EXPECT_EQ(com1(UartMcr), McrDtr);
}

TEST_F(UartRegisters, TheInterruptLineReachesThePicOnlyWhileOut2IsSet) {
    MemoryLine& line = plug_memory_line(1);
    outb(Com1Base + UartIer, IerReceived);
    line.type("k");
    interrupt_window();
    EXPECT_EQ(pic_requests() & 0x10, 0);
    outb(Com1Base + UartMcr, McrDtr | McrRts | McrOut2);
    EXPECT_EQ(pic_requests() & 0x10, 0x10);
    outb(Com1Base + UartMcr, McrDtr | McrRts);
    EXPECT_EQ(pic_requests() & 0x10, 0) << "the request went away with the line";
}

TEST_F(UartRegisters, ComTwoRaisesIrqThreeAndComThreeSharesIrqFour) {
    MemoryLine& two = plug_memory_line(2);
    MemoryLine& three = plug_memory_line(3);
    for (std::uint16_t base : {Com2Base, Com3Base}) {
        outb(base + UartIer, IerReceived);
        outb(base + UartMcr, McrOut2);
    }
    two.type("2");
    interrupt_window();
    EXPECT_EQ(pic_requests(), 0x08);
    three.type("3");
    interrupt_window();
    EXPECT_EQ(pic_requests(), 0x18);
}

// COM1 and COM3 on the shared IRQ 4: while COM3 holds the line up, COM1's output falling
// is no new request, whichever chip moved first.
TEST_F(UartRegisters, AFallOnTheSharedLineWhileTheOtherChipHoldsItIsNoNewRequest) {
    MemoryLine& one = plug_memory_line(1);
    plug_memory_line(3);
    route_com1_interrupts(IerReceived);
    outb(Com3Base + UartMcr, McrOut2);
    on_interrupt = [] {
        if (calls > 1) {
            (void)inb(Com3Base + UartIir);  // a second call: let the line go
            return;
        }
        outb(Com3Base + UartIer, IerTransmitterEmpty);  // COM3 raises its output at once
        (void)com1(UartData);                           // and COM1's falls
    };
    one.type("x");
    sti();
    EXPECT_EQ(calls, 1);
}

// A driver that polls THRE, against a caller who takes one byte now and then: every byte
// arrives once and in order, and none is taken while the caller holds back.
TEST_F(UartRegisters, ASlowCallerHoldsTheTransmitterBack) {
    MemoryLine& line = plug_memory_line(1);
    line.allow(0);
    std::string text;
    for (int i = 0; i < 300; ++i) text.push_back(static_cast<char>(i));
    std::string received;
    for (char c : text) {
        while ((com1(UartLsr) & LsrHoldingEmpty) == 0) {
            EXPECT_EQ(line.take_sent(), "");
            line.allow(1);
            interrupt_window();
            received += line.take_sent();
        }
        outb(Com1Base + UartData, static_cast<std::uint8_t>(c));
    }
    line.allow(std::nullopt);
    interrupt_window();
    received += line.take_sent();
    EXPECT_EQ(received, text);
}

// A caller's byte that comes while a byte waits for the line is the program's first: with
// its interrupt enabled the held byte goes on only once the program has read it (a stop
// key acts before more output leaves); a program that polls is not held up by it.
TEST_F(UartRegisters, AByteThatCameIsTheProgramsBeforeAHeldOneGoesOn) {
    for (const std::uint8_t ier : {std::uint8_t{IerReceived}, std::uint8_t{0}}) {
        SCOPED_TRACE(ier);
        MemoryLine& line = plug_memory_line(1);
        outb(Com1Base + UartIer, ier);
        line.allow(0);
        outb(Com1Base + UartData, 'x');
        line.allow(std::nullopt);
        line.type("\x0b");
        interrupt_window();
        EXPECT_EQ(line.take_sent(), ier ? "" : "x");
        EXPECT_EQ(com1(UartData), 0x0B);
        interrupt_window();
        EXPECT_EQ(line.take_sent(), ier ? "x" : "");
    }
}

TEST_F(UartRegisters, NoUartAtAnAddressReadsAsTheOpenBus) {
    EXPECT_EQ(inb(0x2E8 + UartIir), 0xFF);
    EXPECT_EQ(inb(0x3F8 + 7), 0xFF);
    outb(0x2E8, 'x');  // goes nowhere
}

}  // namespace
