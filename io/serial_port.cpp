#include "io/serial_port.h"

#include "platform/dos_files.h"
#include "platform/program.h"
#include "support/session_state.h"

std::int16_t PortNumber = 0;
bool UseBiosDriver = true;
bool DoorDrawsScreen = true;
std::uint8_t FlowStopChar = 19;
bool OutputHeld = false;
bool SevenBitCaller = false;

namespace {
constexpr std::int16_t NoPort = -1;
constexpr std::uint8_t CarrierGone = 227;
constexpr std::int16_t StopRequested = 9000;
bool has_port() {
    return PortNumber >= 0;
}
}  // namespace

void init_serial_port() {
    PortNumber = 0;
    UseBiosDriver = true;
    DoorDrawsScreen = true;
    FlowStopChar = 19;
    OutputHeld = false;
    SevenBitCaller = false;
}

void com_open() {
    OutputHeld = false;
    if (LocalSession) {
        PortNumber = NoPort;
        return;
    }
    // A modem call needs the UART or BIOS driver, which this build does not carry yet:
    // end as a run-time error rather than run a call nobody can hear.
    pc::runtime_error(pc::dos_error::InvalidFunction);
}

void com_close() {
    UseBiosDriver = true;
}

void com_send(std::string_view) {
    FlowStopChar = 19;
}

bool com_char_ready() {
    return false;
}

std::uint8_t com_receive() {
    return CarrierGone;
}

// Callers ask only in a session with a modem, which com_open does not start yet.
bool com_carrier() {
    return has_port();
}

void com_drain() {}
void com_throttle() {}
void com_dtr_off() {}
void com_dtr_on() {}

void abort_output() {
    LineCount = StopRequested;
    TypeAhead = "";
}
