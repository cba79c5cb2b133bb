// One 8250: the interrupt identification is worked out from the enabled and pending causes
// at every read, in the chip's priority order.
#include "platform/serial/uart.h"

#include <algorithm>
#include <chrono>

namespace pc {

namespace {
constexpr std::int64_t ReceiveBurst = 16;
}  // namespace

Uart::Uart(std::unique_ptr<SerialLine> line) : line_(std::move(line)) {
    sample_modem_lines();
    msr_ &= static_cast<std::uint8_t>(~MsrDeltas);
}

Uart::~Uart() {
    line_->give_back(holding_);
}

std::uint8_t Uart::pending_cause() const {
    if ((ier_ & IerLineStatus) && (status_ & LsrErrors)) return IirLineStatus;
    if ((ier_ & IerReceived) && (status_ & LsrDataReady)) return IirReceived;
    if ((ier_ & IerTransmitterEmpty) && transmitter_empty_pending_) return IirTransmitterEmpty;
    if ((ier_ & IerModemStatus) && (msr_ & MsrDeltas)) return IirModemStatus;
    return IirNonePending;
}

std::uint8_t Uart::line_status() const {
    const std::uint8_t empty = holding_ ? 0 : LsrHoldingEmpty | LsrTransmitterEmpty;
    return static_cast<std::uint8_t>(status_ | empty);
}

bool Uart::interrupt_line() const {
    return (mcr_ & McrOut2) && pending_cause() != IirNonePending;
}

std::uint8_t Uart::read(std::uint8_t reg) {
    const bool latch = lcr_ & LcrDivisorLatch;
    switch (reg) {
        case UartData:
            if (latch) return divisor_low_;
            status_ &= static_cast<std::uint8_t>(~LsrDataReady);
            return received_;
        case UartIer:
            return latch ? divisor_high_ : ier_;
        case UartIir: {
            const std::uint8_t cause = pending_cause();
            if (cause == IirTransmitterEmpty) transmitter_empty_pending_ = false;
            return cause;
        }
        case UartLcr:
            return lcr_;
        case UartMcr:
            return mcr_;
        case UartLsr: {
            const std::uint8_t value = line_status();
            status_ &= static_cast<std::uint8_t>(~LsrErrors);
            return value;
        }
        case UartMsr: {
            const std::uint8_t value = msr_;
            msr_ &= static_cast<std::uint8_t>(~MsrDeltas);
            return value;
        }
        default:
            return 0xFF;  // no scratch register on this chip
    }
}

void Uart::write(std::uint8_t reg, std::uint8_t value) {
    const bool latch = lcr_ & LcrDivisorLatch;
    switch (reg) {
        case UartData:
            if (latch) {
                divisor_low_ = value;
                return;
            }
            transmitter_empty_pending_ = false;
            holding_ = value;  // a byte still held is overwritten, as on the chip
            offer_held_byte();
            return;
        case UartIer: {
            if (latch) {
                divisor_high_ = value;
                return;
            }
            const bool was_enabled = ier_ & IerTransmitterEmpty;
            ier_ = value & 0x0F;
            // Enabling the transmitter interrupt with the register empty raises it at once.
            if (!was_enabled && (ier_ & IerTransmitterEmpty) && !holding_) {
                transmitter_empty_pending_ = true;
            }
            return;
        }
        case UartLcr:
            lcr_ = value;
            return;
        case UartMcr: {
            const std::uint8_t old = mcr_;
            mcr_ = value & 0x1F;
            if ((old ^ mcr_) & McrDtr) line_->set_dtr(mcr_ & McrDtr);
            if ((old ^ mcr_) & McrRts) line_->set_rts(mcr_ & McrRts);
            return;
        }
        default:
            return;  // IIR, LSR and MSR are not written
    }
}

void Uart::offer_held_byte() {
    if (holding_ && line_->send(*holding_)) {
        holding_.reset();
        transmitter_empty_pending_ = true;
    }
}

void Uart::sample_modem_lines() {
    const std::uint8_t now =
        static_cast<std::uint8_t>((line_->carrier() ? MsrDcd : 0) | (line_->cts() ? MsrCts : 0));
    const std::uint8_t changed = static_cast<std::uint8_t>((msr_ ^ now) & (MsrDcd | MsrCts));
    std::uint8_t deltas = msr_ & MsrDeltas;
    if (changed & MsrDcd) deltas |= MsrDeltaDcd;
    if (changed & MsrCts) deltas |= MsrDeltaCts;
    msr_ = static_cast<std::uint8_t>(now | deltas);
}

bool Uart::receive_waiting() const {
    return (status_ & LsrDataReady) == 0 && line_->backed_up();
}

// Bytes the host delivered in one piece come in at the chip's bit rate, as they would over
// a serial line, so a driver that takes each byte as it comes never finds its ring full
// when a caller pastes. A byte on its own comes at once.
bool Uart::receive_paced() {
    if (!line_->backed_up()) return false;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    if (now < next_receive_ns_) return true;
    const int divisor = divisor_high_ << 8 | divisor_low_;
    const int bits = 1 + 5 + (lcr_ & 0x03) + ((lcr_ & 0x08) ? 1 : 0) + ((lcr_ & 0x04) ? 2 : 1);
    const std::int64_t character_ns =
        std::int64_t{bits} * (divisor == 0 ? 65536 : divisor) * 1'000'000'000LL / 115200;
    // Time the program spent elsewhere is made up in a burst, as a FIFO would hold it.
    next_receive_ns_ = std::max(next_receive_ns_, now - ReceiveBurst * character_ns) + character_ns;
    return false;
}

void Uart::poll(bool from_host) {
    if (from_host) {
        line_->collect();
        line_has_input_ = true;
        offer_held_byte();
        sample_modem_lines();
    }
    if (status_ & LsrDataReady) return;  // the line keeps the next byte until this one is read
    if (!line_has_input_ || receive_paced()) return;
    const auto next = line_->receive();
    line_has_input_ = next.has_value();
    if (next) {
        received_ = next->byte;
        status_ |= static_cast<std::uint8_t>(LsrDataReady | (next->errors & LsrErrors));
    }
}

}  // namespace pc
