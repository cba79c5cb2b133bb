// The door's own driver: the UART's interrupt moves bytes between the chip and the rings;
// the program queues output and takes input with the interrupt held off.
#include <optional>

#include "io/interrupts_off.h"
#include "io/line_wait.h"
#include "io/serial_driver.h"
#include "io/serial_port.h"
#include "platform/host/host_signals.h"
#include "platform/machine/io_ports.h"
#include "platform/machine/pic.h"
#include "platform/serial/uart.h"
#include "support/session_state.h"
#include "support/timing.h"

using namespace serial;

namespace {

constexpr std::uint16_t HighMark = 2700;
constexpr std::uint16_t LowMark = 2400;
constexpr std::uint8_t CtrlK = 11;
constexpr std::uint16_t LastPicIrq = 7;
constexpr std::uint8_t UartInterrupts = pc::IerReceived | pc::IerTransmitterEmpty;

std::optional<pc::InterruptVector> SavedVector;  // none: nothing installed
std::uint8_t Vector = 0;
std::uint8_t MaskBit = 0;
std::uint8_t SavedLcr = 0;
std::uint8_t SavedMcr = 0;
std::uint8_t SavedIer = 0;
std::uint8_t SavedMask = 0;

bool reachable() {
    return PortNumber >= 0 && BasePort != NoPort;
}

std::uint8_t reg(std::uint8_t offset) {
    return pc::inb(static_cast<std::uint16_t>(BasePort + offset));
}

void set_reg(std::uint8_t offset, std::uint8_t value) {
    pc::outb(static_cast<std::uint16_t>(BasePort + offset), value);
}

void kick();

void receive_service() {
    const std::uint8_t lsr = reg(pc::UartLsr);
    if (lsr & pc::LsrErrors) {
        (void)reg(pc::UartData);  // a damaged byte is dropped
        return;
    }
    if ((lsr & pc::LsrDataReady) == 0) return;
    const std::uint8_t b = reg(pc::UartData);
    if (OutputHeld) {
        // Any byte after the stop character resumes output and is not a key.
        set_output_held(false);
        kick();
        return;
    }
    if (b == FlowStopChar) {
        set_output_held(true);
        return;
    }
    if (b == CtrlK) {
        abort_output();
        return;
    }
    if (b == CarrierGone || RxRing.full()) return;
    RxRing.put(b);
}

class TransmitGuard {
  public:
    TransmitGuard() { TransmitBusy = true; }
    ~TransmitGuard() { TransmitBusy = false; }
    TransmitGuard(const TransmitGuard&) = delete;
    TransmitGuard& operator=(const TransmitGuard&) = delete;
};

void transmit_service() {
    if (TransmitBusy) return;  // the handler and a kick never send at once
    const TransmitGuard guard;
    if ((reg(pc::UartLsr) & pc::LsrHoldingEmpty) == 0) return;
    if (TxRing.count == 0 || OutputHeld) return;
    if (!PcboardDat.IgnoreCts && (reg(pc::UartMsr) & pc::MsrCts) == 0) return;
    set_reg(pc::UartData, TxRing.take());
}

// A transmitter-empty interrupt comes only when the register empties, so a byte queued
// while it was empty already, or held back, leaves only through a kick.
void kick() {
    if (TxRing.count == 0 || !reachable()) return;
    const InterruptsOff off;
    receive_service();
    transmit_service();
}

void serial_interrupt() {
    for (;;) {
        const std::uint8_t iir = reg(pc::UartIir);
        if (iir & pc::IirNonePending) break;
        switch (iir & 0x06) {
            case pc::IirTransmitterEmpty:
                transmit_service();
                break;
            case pc::IirReceived:
                receive_service();
                break;
            default:  // modem or line status
                (void)reg(pc::UartMsr);
                break;
        }
    }
    pc::outb(pc::PicCommandPort, pc::PicEndOfInterrupt);
}

// Waits, giving up the time slice, while more than limit bytes wait to leave. Once the
// call is over, or the host has asked the program to end, the caller's Ctrl-S no longer
// holds output back, and what a line that takes nothing still holds is dropped.
void wait_for_room(std::uint16_t limit) {
    pc::sti();
    if (TxRing.count <= limit) return;
    LineWait wait;
    while (TxRing.count > limit) {
        if (OutputHeld && (pc::host_stop_requested() || CallOver)) set_output_held(false);
        kick();
        if (!wait.go_on()) {
            const InterruptsOff off;
            TxRing.clear();
        }
    }
}

}  // namespace

namespace serial {

void init_own_driver() {
    SavedVector.reset();
}

void own_install() {
    if (!reachable()) return;
    if (Irq > LastPicIrq) {
        // Only the first 8259's lines have a vector of their own: nothing is installed and
        // the port counts as missing.
        BasePort = NoPort;
        return;
    }
    Vector = static_cast<std::uint8_t>(pc::PicFirstVector + Irq);
    MaskBit = static_cast<std::uint8_t>(1u << Irq);
    SavedVector = pc::get_interrupt_vector(Vector);
    pc::set_interrupt_vector(Vector, pc::vector_for(serial_interrupt));
    {
        const InterruptsOff off;
        // The latch goes off before IER is read: with it on, offset 1 is the divisor.
        SavedLcr = reg(pc::UartLcr);
        set_reg(pc::UartLcr, SavedLcr & static_cast<std::uint8_t>(~pc::LcrDivisorLatch));
        SavedMcr = reg(pc::UartMcr);
        SavedIer = reg(pc::UartIer);
        SavedMask = pc::inb(pc::PicMaskPort);
        set_reg(pc::UartMcr, SavedMcr | pc::McrOut2);
        set_reg(pc::UartIer, UartInterrupts);
        pc::outb(pc::PicMaskPort, pc::inb(pc::PicMaskPort) & static_cast<std::uint8_t>(~MaskBit));
    }
    const InterruptsOff off;
    RxRing.clear();
}

void own_restore() {
    if (BasePort == NoPort || !SavedVector) return;
    own_drain();
    {
        const InterruptsOff off;
        pc::set_interrupt_vector(Vector, *SavedVector);
        set_reg(pc::UartIer, SavedIer);  // before LCR, which may turn the latch back on
        set_reg(pc::UartMcr, SavedMcr);
        set_reg(pc::UartLcr, SavedLcr);
        // Only this port's bit goes back; other programs' bits stay as they are now.
        const auto others = static_cast<std::uint8_t>(pc::inb(pc::PicMaskPort) & ~MaskBit);
        pc::outb(pc::PicMaskPort, static_cast<std::uint8_t>((SavedMask & MaskBit) | others));
    }
    SavedVector.reset();
}

void own_send(std::string_view text) {
    if (!reachable() || line_given_up()) return;  // the bytes have nowhere to go
    if (TxRing.count > HighMark) own_throttle();
    {
        const InterruptsOff off;
        for (char c : text) TxRing.put(static_cast<std::uint8_t>(c));
    }
    kick();
}

bool own_char_ready() {
    kick();
    return RxRing.count > 0;
}

std::uint8_t own_receive() {
    for (;;) {
        kick();
        if (RxRing.count > 0) {
            std::uint8_t b = 0;
            {
                const InterruptsOff off;
                b = RxRing.take();
            }
            return SevenBitCaller ? static_cast<std::uint8_t>(b & 0x7F) : b;
        }
        yield_time_slice();
        if (!own_carrier()) break;
    }
    set_output_held(false);
    kick();
    return CarrierGone;
}

bool own_carrier() {
    return reachable() && (reg(pc::UartMsr) & pc::MsrDcd) != 0;
}

void own_drain() {
    wait_for_room(0);
}

void own_throttle() {
    wait_for_room(LowMark);
}

}  // namespace serial
