// The own driver's hold on the PC: vector, UART registers and the 8259 mask at open and
// close, the port moved by COMBASE and COMIRQ, and ports it must leave alone.
#include <array>

#include "platform/serial/uart.h"
#include "tests/io/serial_fixture.h"

namespace {

using SerialInstallTest = SerialTest;

constexpr std::uint8_t Com2Vector = 0x0B;

struct Registers {
    pc::InterruptVector vector;
    std::uint8_t lcr, ier, mcr, pic_mask;
    friend bool operator==(const Registers&, const Registers&) = default;
};

// IER itself, not the divisor byte that shares its address while the latch is on.
std::uint8_t true_ier(std::uint16_t base) {
    const std::uint8_t lcr = uart(base, pc::UartLcr);
    pc::outb(static_cast<std::uint16_t>(base + pc::UartLcr), lcr & 0x7F);
    const std::uint8_t ier = uart(base, pc::UartIer);
    pc::outb(static_cast<std::uint16_t>(base + pc::UartLcr), lcr);
    return ier;
}

// The speed divisor, read while the board's latch is on.
std::uint16_t divisor(std::uint16_t base) {
    return static_cast<std::uint16_t>(uart(base, pc::UartData) | uart(base, pc::UartIer) << 8);
}

Registers registers(std::uint16_t base, std::uint8_t vector) {
    return {pc::get_interrupt_vector(vector), uart(base, pc::UartLcr), true_ier(base),
            uart(base, pc::UartMcr), pc::inb(pc::PicMaskPort)};
}

TEST_F(SerialInstallTest, OpenOnCom2TakesVectorAndIrqAndCloseGivesThemBack) {
    pc::plug_memory_line(2);
    // As a board may leave the port: line status interrupts on, OUT1 set, divisor latch on.
    pc::outb(pc::Com2Base + pc::UartIer, pc::IerLineStatus);
    pc::outb(pc::Com2Base + pc::UartLcr, 0x83);
    pc::outb(pc::Com2Base + pc::UartMcr, pc::McrDtr | pc::McrOut1);
    const Registers before = registers(pc::Com2Base, Com2Vector);
    const std::uint16_t speed = divisor(pc::Com2Base);

    PortNumber = 1;
    UseBiosDriver = false;
    com_open();
    const pc::InterruptVector installed = pc::get_interrupt_vector(Com2Vector);
    EXPECT_NE(installed, before.vector);
    EXPECT_NE(installed.handler, nullptr);
    EXPECT_EQ(uart(pc::Com2Base, pc::UartIer), 3);
    EXPECT_EQ(uart(pc::Com2Base, pc::UartMcr) & 0x0B, pc::McrOut2 | pc::McrDtr | pc::McrRts);
    EXPECT_EQ(uart(pc::Com2Base, pc::UartLcr), 0x03);  // latch off, format kept
    EXPECT_EQ(pc::inb(pc::PicMaskPort) & 0x08, 0);
    EXPECT_EQ(pc::inb(pc::PicMaskPort) | 0x08, before.pic_mask | 0x08);

    // Another program masks the timer meanwhile: that bit is not ours to put back.
    pc::outb(pc::PicMaskPort, pc::inb(pc::PicMaskPort) | 0x01);
    com_close();
    Registers expected = before;
    expected.mcr |= pc::McrRts;  // raised at open: DTR and RTS stay up for the board
    expected.pic_mask |= 0x01;
    EXPECT_EQ(registers(pc::Com2Base, Com2Vector), expected);
    EXPECT_EQ(divisor(pc::Com2Base), speed);
    EXPECT_TRUE(UseBiosDriver);
}

TEST_F(SerialInstallTest, ComBaseAndComIrqMoveThePort) {
    const struct {
        const char* base;
        const char* irq;
        std::uint16_t want_base;
        std::uint8_t want_vector;
    } cases[] = {
        {nullptr, nullptr, 0x3F8, 0x0C}, {"", "", 0x3F8, 0x0C},
        {"1016", "3", 0x3F8, 0x0B},      {"3F8", nullptr, 38, 0x0C},  // only the digits count
        {"760", "4", 0x2F8, 0x0C},
    };
    for (const auto& c : cases) {
        power_on();
        ScopedEnv base("COMBASE", c.base ? std::optional<std::string>(c.base) : std::nullopt);
        ScopedEnv irq("COMIRQ", c.irq ? std::optional<std::string>(c.irq) : std::nullopt);
        const pc::InterruptVector bios_handler = pc::get_interrupt_vector(c.want_vector);
        open_on(1, true);
        EXPECT_EQ(pc::bios_data_word(0), c.want_base) << (c.base ? c.base : "unset");
        EXPECT_NE(pc::get_interrupt_vector(c.want_vector), bios_handler) << c.want_vector;
        com_close();
        EXPECT_EQ(pc::get_interrupt_vector(c.want_vector), bios_handler);
    }
}

// Nothing the door may not own is touched: no vector, no UART register, no 8259 bit.
TEST_F(SerialInstallTest, APortPastCom3OrAnIrqPastSevenInstallsNothing) {
    const struct {
        int port;
        const char* irq;
    } cases[] = {{3, nullptr}, {7, nullptr}, {0, "9"}, {1, "15"}};
    for (const auto& c : cases) {
        power_on();
        ScopedEnv irq("COMIRQ", c.irq ? std::optional<std::string>(c.irq) : std::nullopt);
        std::array<pc::MemoryLine*, 3> lines{};
        for (int com = 1; com <= 3; ++com) lines[com - 1] = &pc::plug_memory_line(com);
        std::array<Registers, 3> before{};
        std::array<std::uint16_t, 3> bases{pc::Com1Base, pc::Com2Base, pc::Com3Base};
        for (std::size_t i = 0; i < 3; ++i) before[i] = registers(bases[i], 0);
        std::array<pc::InterruptVector, 16> vectors{};
        for (std::uint8_t v = 0; v < 16; ++v) vectors[v] = pc::get_interrupt_vector(v);

        PortNumber = static_cast<std::int16_t>(c.port);
        UseBiosDriver = false;
        com_open();
        lines[0]->type("x");
        EXPECT_FALSE(com_carrier()) << c.port;  // a port the door cannot reach has no caller
        EXPECT_FALSE(com_char_ready());
        com_send("lost");
        com_drain();
        com_close();
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(registers(bases[i], 0), before[i]) << c.port << " COM" << i + 1;
            EXPECT_EQ(lines[i]->take_sent(), "");
        }
        for (std::uint8_t v = 0; v < 16; ++v) EXPECT_EQ(pc::get_interrupt_vector(v), vectors[v]);
    }
}

TEST_F(SerialInstallTest, AnAddressWithoutAUartReceivesNothingAndOutputGoesNowhere) {
    for (bool own : {true, false}) {
        power_on();
        ScopedEnv base("COMBASE", "768");  // 300h: no chip there
        pc::MemoryLine& line = open_on(1, own);
        line.type("hello");
        EXPECT_EQ(receive_all(), "") << own;
        com_send("bye");
        com_drain();
        com_close();
        EXPECT_EQ(line.take_sent(), "");
    }
}

TEST_F(SerialInstallTest, DtrDropsAndRisesWithRtsLeftAlone) {
    pc::MemoryLine& line = open_on(1, true);
    EXPECT_TRUE(line.dtr());
    EXPECT_TRUE(line.rts());
    com_dtr_off();
    EXPECT_FALSE(line.dtr());
    EXPECT_TRUE(line.rts());
    com_dtr_on();
    EXPECT_TRUE(line.dtr());
    com_close();
}

}  // namespace
