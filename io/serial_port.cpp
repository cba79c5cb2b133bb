// The serial port's public operations: the set-up both drivers share, DTR, the stop request,
// and the choice between the door's own driver and the BIOS one.
#include "io/serial_port.h"

#include <array>
#include <optional>
#include <string>

#include "io/line_wait.h"
#include "io/serial_driver.h"
#include "platform/console/bios_data.h"
#include "platform/host/environment.h"
#include "platform/machine/io_ports.h"
#include "platform/serial/serial_ports.h"
#include "platform/serial/uart.h"
#include "support/number_text.h"
#include "support/session_state.h"

std::int16_t PortNumber = 0;
bool UseBiosDriver = true;
bool DoorDrawsScreen = true;
std::uint8_t FlowStopChar = 19;
bool OutputHeld = false;
bool SevenBitCaller = false;

SerialRing RxRing;
SerialRing TxRing;

namespace serial {
std::uint16_t BasePort = NoPort;
std::uint16_t Irq = NoPort;
bool TransmitBusy = false;
}  // namespace serial

using namespace serial;

namespace {

constexpr std::int16_t NoPortNumber = -1;
constexpr std::uint8_t SendingStopChar = 19;
constexpr std::int16_t StopRequested = 9000;
constexpr std::size_t TextMax = 255;

struct PortEntry {
    std::uint16_t base;
    std::uint16_t irq;
};
constexpr std::array<PortEntry, 3> PortTable{
    {{pc::Com1Base, 4}, {pc::Com2Base, 3}, {pc::Com3Base, 4}}};

// Only the decimal digits of the variable count; none (or no variable) gives 0.
std::uint16_t env_word(const char* name) {
    std::optional<std::string> value = pc::get_env(name);
    return value ? digits_to_word(*value) : 0;
}

bool has_port() {
    return PortNumber >= 0;
}

// Both drivers: where the UART sits (the BIOS table learns it too), its interrupt line,
// empty rings and DTR and RTS up. Ports past COM3 are left alone: no UART is reached.
void set_up_port() {
    OutputHeld = false;
    TransmitBusy = false;
    BasePort = NoPort;
    Irq = NoPort;
    if (PortNumber >= 0 && PortNumber < static_cast<std::int16_t>(PortTable.size())) {
        const PortEntry& entry = PortTable[static_cast<std::size_t>(PortNumber)];
        BasePort = env_word("COMBASE");
        if (BasePort == 0) BasePort = entry.base;
        pc::set_bios_data_word(static_cast<std::uint8_t>(pc::BiosSerialTable + 2 * PortNumber),
                               BasePort);
        Irq = env_word("COMIRQ");
        if (Irq == 0) Irq = entry.irq;
    }
    RxRing.clear();
    TxRing.clear();
    com_dtr_on();
}

bool reaches_uart() {
    return has_port() && BasePort != NoPort;
}

void set_mcr(std::uint8_t clear, std::uint8_t set) {
    if (!reaches_uart()) return;
    const auto mcr = static_cast<std::uint16_t>(BasePort + pc::UartMcr);
    pc::outb(mcr, static_cast<std::uint8_t>((pc::inb(mcr) & ~clear) | set));
}

}  // namespace

void init_serial_port() {
    PortNumber = 0;
    UseBiosDriver = true;
    DoorDrawsScreen = true;
    FlowStopChar = SendingStopChar;
    OutputHeld = false;
    SevenBitCaller = false;
    BasePort = NoPort;
    Irq = NoPort;
    TransmitBusy = false;
    RxRing.clear();
    TxRing.clear();
    init_own_driver();
    init_bios_driver();
    init_line_waits();
}

void com_open() {
    OutputHeld = false;
    if (LocalSession) {
        PortNumber = NoPortNumber;
        return;
    }
    set_up_port();
    if (!UseBiosDriver) own_install();
}

void com_close() {
    if (!UseBiosDriver) own_restore();
    UseBiosDriver = true;
}

void com_send(std::string_view text) {
    FlowStopChar = SendingStopChar;
    if (!has_port()) return;
    text = text.substr(0, TextMax);
    if (UseBiosDriver) {
        bios_send(text);
    } else {
        own_send(text);
    }
}

bool com_char_ready() {
    if (!has_port()) return false;
    return UseBiosDriver ? bios_char_ready() : own_char_ready();
}

std::uint8_t com_receive() {
    if (!has_port()) return CarrierGone;
    return UseBiosDriver ? bios_receive() : own_receive();
}

bool com_carrier() {
    if (!has_port()) return false;
    return UseBiosDriver ? bios_carrier() : own_carrier();
}

pc::LineStatus com_line_status() {
    if (!reaches_uart()) return {pc::LineState::Unplugged, {}};
    return pc::serial_line_status(BasePort);
}

// The BIOS path sends each byte as it goes: nothing waits in a ring.
void com_drain() {
    if (has_port() && !UseBiosDriver) own_drain();
}

void com_throttle() {
    if (has_port() && !UseBiosDriver) own_throttle();
}

void com_dtr_off() {
    set_mcr(pc::McrDtr, 0);
}

void com_dtr_on() {
    set_mcr(0, pc::McrDtr | pc::McrRts);
}

void abort_output() {
    RxRing.clear();
    TxRing.clear();
    if (reaches_uart()) pc::serial_line_drop_output(BasePort);
    LineCount = StopRequested;
    TypeAhead = "";
}

pc::LineProgress com_progress() {
    return reaches_uart() ? pc::serial_line_progress(BasePort) : pc::LineProgress{};
}

void serial::set_output_held(bool held) {
    OutputHeld = held;
    if (reaches_uart()) pc::serial_line_hold_output(BasePort, held);
}
