// The CPU's vector table and the interrupt model: a UART interrupt is delivered at the
// interrupt windows (sti, a given-up slice, a read of LSR or MSR) and never between them.
#include <gtest/gtest.h>

#include "platform/machine/io_ports.h"
#include "platform/machine/multitasker.h"
#include "platform/serial/memory_line.h"
#include "tests/platform/serial/serial_hardware.h"

namespace {

using namespace pc;

using Vectors = SerialHardware;

TEST_F(Vectors, TableHoldsFarPointersWithTheirHandlers) {
    EXPECT_EQ(get_interrupt_vector(0x14), InterruptVector{});
    const InterruptVector mine = vector_for(counting_handler);
    EXPECT_EQ(vector_for(counting_handler), mine) << "the same address every time";
    EXPECT_NE(vector_for(+[] {}).address, mine.address);
    const InterruptVector before = get_interrupt_vector(0x0B);
    set_interrupt_vector(0x0B, mine);
    EXPECT_EQ(get_interrupt_vector(0x0B), mine);
    set_interrupt_vector(0x0B, before);
    EXPECT_EQ(get_interrupt_vector(0x0B), before);
}

struct Window {
    const char* name;
    void (*open)();
};

const Window Windows[] = {
    {"sti", [] { sti(); }},
    {"given_up_slice", [] { intfe_give_up_slice(); }},
    {"line_status_read", [] { (void)inb(Com1Base + UartLsr); }},
    {"modem_status_read", [] { (void)inb(Com1Base + UartMsr); }},
};

void PrintTo(const Window& row, std::ostream* out) {
    *out << row.name;
}

class InterruptWindow : public SerialHardware, public ::testing::WithParamInterface<Window> {};

TEST_P(InterruptWindow, DeliversWhatTheLineBrought) {
    MemoryLine& line = plug_memory_line(1);
    route_com1_interrupts(IerReceived);
    static std::string got;
    got.clear();
    on_interrupt = [] {
        while ((com1(UartIir) & 1) == 0) got.push_back(static_cast<char>(com1(UartData)));
    };
    line.type("hi");
    (void)com1(UartLsr);  // a window, but the flag is off
    EXPECT_EQ(calls, 0);
    sti();
    line.type("there");
    (void)com1(UartIir);  // not a window
    (void)com1(UartLcr);
    EXPECT_EQ(got, "hi");
    GetParam().open();
    EXPECT_EQ(got, "hithere") << "each byte raised its own interrupt within the window";
}

INSTANTIATE_TEST_SUITE_P(Each, InterruptWindow, ::testing::ValuesIn(Windows),
                         [](const auto& info) { return std::string(info.param.name); });

using Windows_ = SerialHardware;

TEST_F(Windows_, AStatusReadInsideTheHandlerDoesNotNest) {
    MemoryLine& line = plug_memory_line(1);
    route_com1_interrupts(IerReceived);
    static int depth = 0;
    static int deepest = 0;
    depth = deepest = 0;
    on_interrupt = [] {
        deepest = std::max(deepest, ++depth);
        while ((com1(UartIir) & 1) == 0) {
            (void)com1(UartLsr);
            (void)com1(UartData);
            sti();
        }
        --depth;
    };
    line.type("abc");
    sti();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(calls, 1) << "the bytes that came in meanwhile were served in the same call";
}

// The handler sends one byte a call: reading IIR lowers the line and the byte, taken by the
// line at once, raises it again before the PIC looks; that is a new request each time.
TEST_F(Windows_, ATransmitterInterruptComesAgainForEachByteSent) {
    MemoryLine& line = plug_memory_line(1);
    route_com1_interrupts(IerTransmitterEmpty);
    static std::string left;
    left = "abc";
    on_interrupt = [] {
        if (com1(UartIir) != IirTransmitterEmpty || left.empty()) return;
        outb(Com1Base + UartData, static_cast<std::uint8_t>(left.front()));
        left.erase(0, 1);
    };
    sti();
    EXPECT_EQ(line.take_sent(), "abc");
    EXPECT_EQ(calls, 4) << "one call a byte, and one that finds nothing left to send";
    EXPECT_EQ(pic_requests() & 0x10, 0);
}

}  // namespace
