// One 8250: the interrupt identification is worked out from the enabled and pending causes
// at every read, in the chip's priority order. The causes pending are kept as they arise
// and go, so the chip's interrupt output costs nothing to read.
#include "platform/serial/uart.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace pc {

namespace {

constexpr std::int64_t ReceiveBurst = 16;

// The identification for each set of causes pending and enabled (IER's bits), in the chip's
// priority: line status, received data, transmitter empty, modem status.
constexpr std::array<std::uint8_t, 16> IirOfCauses = [] {
    std::array<std::uint8_t, 16> table{};
    for (std::size_t causes = 0; causes < table.size(); ++causes) {
        table[causes] = causes & IerLineStatus         ? IirLineStatus
                        : causes & IerReceived         ? IirReceived
                        : causes & IerTransmitterEmpty ? IirTransmitterEmpty
                        : causes & IerModemStatus      ? IirModemStatus
                                                       : IirNonePending;
    }
    return table;
}();

}  // namespace

Uart::Uart(std::unique_ptr<SerialLine> line)
    : line_(std::move(line)), moves_with_host_(line_->moves_with_host()) {
    sample_modem_lines();
    msr_ &= static_cast<std::uint8_t>(~MsrDeltas);
    causes_ = 0;
}

Uart::~Uart() {
    line_->give_back(holding_);
}

std::uint8_t Uart::line_status() const {
    const std::uint8_t empty = holding_ ? 0 : LsrHoldingEmpty | LsrTransmitterEmpty;
    return static_cast<std::uint8_t>(status_ | empty);
}

void Uart::clear_causes(std::uint8_t causes) {
    if ((causes_ & causes) == 0) return;
    causes_ &= static_cast<std::uint8_t>(~causes);
    note_fall();
}

void Uart::note_fall() {
    if (!interrupt_line()) fell_ = true;
}

std::uint8_t Uart::read(std::uint8_t reg) {
    switch (reg) {
        case UartData:
            if (lcr_ & LcrDivisorLatch) return divisor_low_;
            status_ &= static_cast<std::uint8_t>(~LsrDataReady);
            clear_causes(IerReceived);
            return received_;
        case UartIer:
            return (lcr_ & LcrDivisorLatch) ? divisor_high_ : ier_;
        case UartIir: {
            const std::uint8_t cause = IirOfCauses[causes_ & ier_];
            if (cause == IirTransmitterEmpty) clear_causes(IerTransmitterEmpty);
            return cause;
        }
        case UartLcr:
            return lcr_;
        case UartMcr:
            return mcr_;
        case UartLsr: {
            const std::uint8_t value = line_status();
            status_ &= static_cast<std::uint8_t>(~LsrErrors);
            clear_causes(IerLineStatus);
            return value;
        }
        case UartMsr: {
            const std::uint8_t value = msr_;
            msr_ &= static_cast<std::uint8_t>(~MsrDeltas);
            clear_causes(IerModemStatus);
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
            // A byte still held is overwritten, as on the chip. One the line takes at once
            // leaves the register empty again: the interrupt stays as it was.
            if (line_->send(value)) {
                holding_.reset();
                sent_a_byte();
            } else {
                holding_ = value;
                byte_refused();
                clear_causes(IerTransmitterEmpty);
            }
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
                causes_ |= IerTransmitterEmpty;
            }
            note_fall();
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
            if ((old ^ mcr_) & (McrDtr | McrRts)) asked_ = false;  // the line may have hung up
            note_fall();
            return;
        }
        default:
            return;  // IIR, LSR and MSR are not written
    }
}

void Uart::offer_held_byte() {
    if (!holding_) return;
    if (!line_->send(*holding_)) {
        byte_refused();
        return;
    }
    holding_.reset();
    sent_a_byte();
}

void Uart::byte_refused() {
    asked_ = false;  // making room, the line may have found the far end gone
}

void Uart::sent_a_byte() {
    causes_ |= IerTransmitterEmpty;
    ++given_since_flush_;
}

void Uart::sample_modem_lines() {
    const std::uint8_t now =
        static_cast<std::uint8_t>((line_->carrier() ? MsrDcd : 0) | (line_->cts() ? MsrCts : 0));
    const std::uint8_t changed = static_cast<std::uint8_t>((msr_ ^ now) & (MsrDcd | MsrCts));
    std::uint8_t deltas = msr_ & MsrDeltas;
    if (changed & MsrDcd) deltas |= MsrDeltaDcd;
    if (changed & MsrCts) deltas |= MsrDeltaCts;
    msr_ = static_cast<std::uint8_t>(now | deltas);
    if (deltas) causes_ |= IerModemStatus;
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

bool Uart::line_may_have_news(std::uint32_t host_asked) {
    if (moves_with_host_ && asked_ && asked_at_ == host_asked && !delivered_) return false;
    asked_ = true;
    asked_at_ = host_asked;
    delivered_ = false;
    return true;
}

void Uart::poll(bool from_host, std::uint32_t host_asked) {
    const bool ask = from_host && line_may_have_news(host_asked);
    if (ask) {
        line_->collect();
        line_has_input_ = true;
    }
    take_byte();
    // A byte that came is the program's before a held one goes on: offered now, it could
    // take the line's whole output queue to the host ahead of the caller's stop key.
    if (from_host && !(causes_ & ier_ & IerReceived)) offer_held_byte();
    if (ask) sample_modem_lines();
}

void Uart::take_byte() {
    if (status_ & LsrDataReady) return;  // the line keeps the next byte until this one is read
    if (!line_has_input_ || receive_paced()) return;
    const auto next = line_->receive();
    line_has_input_ = next.has_value();
    delivered_ = delivered_ || line_has_input_;
    if (next) {
        received_ = next->byte;
        const auto errors = static_cast<std::uint8_t>(next->errors & LsrErrors);
        status_ |= static_cast<std::uint8_t>(LsrDataReady | errors);
        causes_ |= static_cast<std::uint8_t>(IerReceived | (errors ? IerLineStatus : 0));
    }
}

}  // namespace pc
