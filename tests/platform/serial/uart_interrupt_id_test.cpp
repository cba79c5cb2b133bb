// The 8250's interrupt identification: worked out from the enabled and pending causes at
// every read, in priority line status, received data, transmitter empty, modem status.
#include <gtest/gtest.h>

#include "platform/machine/interrupt_window.h"
#include "platform/serial/memory_line.h"
#include "tests/platform/serial/serial_hardware.h"

namespace {

using namespace pc;

// Each row of a table sets up interrupt causes on a line plugged into COM1 and names the value one
// read of IIR must give. A second group of tests follows the causes step by step through the reads
// and writes that clear them. Both let input and held output move with interrupt_window() before
// they look at the registers.
struct Causes {
    const char* name;
    std::uint8_t ier;
    bool line_error;
    bool received;
    bool transmitter_empty;
    bool modem_change;
    std::uint8_t iir;
};

void PrintTo(const Causes& row, std::ostream* out) {
    *out << row.name;
}

constexpr std::uint8_t All = 0x0F;

// With everything pending, clearing the flags from left to right hands IIR to the next cause. The
// rows with a partial mask show that a cause not enabled is passed over, even one of higher
// priority.
const Causes Rows[] = {
    {"nothing pending", All, false, false, false, false, IirNonePending},
    {"all pending, none enabled", 0, true, true, true, true, IirNonePending},
    {"line status first", All, true, true, true, true, IirLineStatus},
    {"received before transmitter", All, false, true, true, true, IirReceived},
    {"transmitter before modem", All, false, false, true, true, IirTransmitterEmpty},
    {"modem status alone", All, false, false, false, true, IirModemStatus},
    {"received only when enabled", IerTransmitterEmpty | IerModemStatus, false, true, true, true,
     IirTransmitterEmpty},
    {"a line error is also received data", IerReceived, true, true, false, false, IirReceived},
    {"modem status only when enabled", IerReceived, false, false, true, true, IirNonePending},
};

class UartInterruptId : public SerialHardware, public ::testing::WithParamInterface<Causes> {};

TEST_P(UartInterruptId, ReportsTheHighestEnabledCause) {
    const Causes& row = GetParam();
    MemoryLine& line = plug_memory_line(1);
    outb(Com1Base + UartIer, row.ier);
    // The transmitter: a byte taken by the line leaves it empty, one refused keeps it busy.
    line.allow(row.transmitter_empty ? std::nullopt : std::optional<std::size_t>(0));
    // Enabling the transmitter interrupt while the register is empty is itself a cause, so this
    // write is needed to clear it. With a limit of 0 the byte stays and the cause stays away; with
    // no limit it comes back.
    outb(Com1Base + UartData, 'x');
    // A byte with an error also counts as received data, so one typed byte serves rows that set
    // both flags.
    if (row.line_error) {
        line.type_with_error('e', LsrFraming);
    } else if (row.received) {
        line.type("r");
    }
    if (row.modem_change) line.set_carrier(false);
    interrupt_window();
    // Read once only: reading IIR while it reports transmitter empty clears that cause.
    EXPECT_EQ(com1(UartIir), row.iir);
}

INSTANTIATE_TEST_SUITE_P(Table, UartInterruptId, ::testing::ValuesIn(Rows), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        // Test names may hold only letters, digits and underscores, so "line status first" becomes
        // "line_status_first".
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

using UartCauses = SerialHardware;

TEST_F(UartCauses, EachCauseClearsTheWayTheChipClearsIt) {
    MemoryLine& line = plug_memory_line(1);
    outb(Com1Base + UartIer, All);
    line.type_with_error('e', LsrParity | LsrOverrun);
    line.set_cts(false);
    interrupt_window();

    EXPECT_EQ(com1(UartIir), IirLineStatus);
    EXPECT_EQ(com1(UartIir), IirLineStatus);  // reading IIR leaves it
    // Kept in a variable because this read clears the error bits, which a second read could not
    // show.
    const std::uint8_t status = com1(UartLsr);
    EXPECT_EQ(status & (LsrErrors | LsrDataReady), LsrParity | LsrOverrun | LsrDataReady);
    EXPECT_EQ(com1(UartLsr) & LsrErrors, 0) << "reading LSR clears its error bits";

    EXPECT_EQ(com1(UartIir), IirReceived);
    EXPECT_EQ(com1(UartData), 'e');

    EXPECT_EQ(com1(UartIir), IirTransmitterEmpty) << "enabling it with the register empty";
    EXPECT_EQ(com1(UartIir), IirModemStatus) << "reading IIR cleared transmitter empty";
    const std::uint8_t modem = com1(UartMsr);
    EXPECT_EQ(modem, MsrDeltaCts | MsrDcd);
    EXPECT_EQ(com1(UartMsr), MsrDcd) << "reading MSR clears its delta bits";
    EXPECT_EQ(com1(UartIir), IirNonePending);
}

TEST_F(UartCauses, WritingTheDataRegisterClearsTransmitterEmpty) {
    MemoryLine& line = plug_memory_line(1);
    outb(Com1Base + UartIer, IerTransmitterEmpty);
    ASSERT_EQ(com1(UartIir) & 0x07, IirTransmitterEmpty);
    outb(Com1Base + UartIer, IerTransmitterEmpty);  // still enabled: no new cause
    // The limit must be set before the write, or the line could take the byte at once.
    line.allow(0);
    outb(Com1Base + UartData, 'a');
    EXPECT_EQ(com1(UartIir), IirNonePending) << "the byte waits for the line";
    EXPECT_EQ(com1(UartLsr) & (LsrHoldingEmpty | LsrTransmitterEmpty), 0);
    line.allow(1);
    interrupt_window();
    EXPECT_EQ(com1(UartIir), IirTransmitterEmpty) << "empty again once the line took it";
    EXPECT_EQ(line.take_sent(), "a");
}

}  // namespace
