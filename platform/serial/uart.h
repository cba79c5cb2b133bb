#pragma once
// The 8250 UARTs of COM1 to COM3 (3F8h IRQ 4, 2F8h IRQ 3, 3E8h IRQ 4) and the register
// model of one chip. The chip's far side is a SerialLine (serial_lines.h): a byte written
// to the data register goes out on the line, and the transmitter is empty again only once
// the line has taken it, so a caller who reads slowly holds output back.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/serial/serial_lines.h"

namespace pc {

constexpr std::uint16_t Com1Base = 0x3F8;
constexpr std::uint16_t Com2Base = 0x2F8;
constexpr std::uint16_t Com3Base = 0x3E8;

// Register offsets from the base.
constexpr std::uint8_t UartData = 0;  // divisor latch low while LCR bit 7 is set
constexpr std::uint8_t UartIer = 1;   // divisor latch high while LCR bit 7 is set
constexpr std::uint8_t UartIir = 2;
constexpr std::uint8_t UartLcr = 3;
constexpr std::uint8_t UartMcr = 4;
constexpr std::uint8_t UartLsr = 5;
constexpr std::uint8_t UartMsr = 6;

constexpr std::uint8_t IerReceived = 0x01;
constexpr std::uint8_t IerTransmitterEmpty = 0x02;
constexpr std::uint8_t IerLineStatus = 0x04;
constexpr std::uint8_t IerModemStatus = 0x08;

// Interrupt identification: bit 0 set means none pending; otherwise the cause.
constexpr std::uint8_t IirNonePending = 0x01;
constexpr std::uint8_t IirModemStatus = 0x00;
constexpr std::uint8_t IirTransmitterEmpty = 0x02;
constexpr std::uint8_t IirReceived = 0x04;
constexpr std::uint8_t IirLineStatus = 0x06;

constexpr std::uint8_t LcrDivisorLatch = 0x80;

constexpr std::uint8_t McrDtr = 0x01;
constexpr std::uint8_t McrRts = 0x02;
constexpr std::uint8_t McrOut1 = 0x04;
constexpr std::uint8_t McrOut2 = 0x08;  // gates the interrupt line to the PIC

constexpr std::uint8_t LsrDataReady = 0x01;
constexpr std::uint8_t LsrOverrun = 0x02;
constexpr std::uint8_t LsrParity = 0x04;
constexpr std::uint8_t LsrFraming = 0x08;
constexpr std::uint8_t LsrBreak = 0x10;
constexpr std::uint8_t LsrErrors = 0x1E;
constexpr std::uint8_t LsrHoldingEmpty = 0x20;
constexpr std::uint8_t LsrTransmitterEmpty = 0x40;

constexpr std::uint8_t MsrDeltaCts = 0x01;
constexpr std::uint8_t MsrDeltaDcd = 0x08;
constexpr std::uint8_t MsrDeltas = 0x0F;
constexpr std::uint8_t MsrCts = 0x10;
constexpr std::uint8_t MsrDcd = 0x80;

// One chip and the line plugged into it. Power-on state as the board leaves the port to a
// door: 8 data bits, no parity, 1 stop bit at 19200 bps, DTR and RTS up, OUT2 off.
class Uart {
  public:
    explicit Uart(std::unique_ptr<SerialLine> line);
    ~Uart();
    Uart(const Uart&) = delete;
    Uart& operator=(const Uart&) = delete;

    std::uint8_t read(std::uint8_t reg);
    void write(std::uint8_t reg, std::uint8_t value);
    // What the line delivered. With from_host (a window outside a handler), the line is
    // asked for new input and its modem lines are sampled; a line that moves only with the
    // host is asked only once the host has been (host_asked, multitasker.h) or after it ran
    // dry. A waiting byte moves into the receiver when it is free; then, with from_host and
    // no receive interrupt pending, a byte the line refused is offered again.
    void poll(bool from_host, std::uint32_t host_asked);
    // Whether a poll without the host could change anything: the line has collected a byte
    // and the receiver is free for it.
    bool can_take_byte() const { return line_has_input_ && (status_ & LsrDataReady) == 0; }
    // Whether a poll from the host could change anything: the line is to be asked, a
    // refused byte waits to be offered again, or the receiver can take a byte.
    bool host_poll_due(std::uint32_t host_asked) const {
        return !moves_with_host_ || !asked_ || asked_at_ != host_asked || delivered_ || holding_ ||
               can_take_byte();
    }
    // A byte the line holds back for the bit rate waits for the receiver.
    bool receive_waiting() const;
    // The line hands the host what waits to go out (see SerialLine::flush); with
    // worth_it_only, the line is asked only once it was given a run of bytes since it was
    // last asked: what is worth writing is thousands of bytes, so a window after every
    // byte need not ask.
    void flush(bool worth_it_only) {
        if (worth_it_only && given_since_flush_ < FlushRun) return;
        given_since_flush_ = 0;
        line_->flush(worth_it_only);
    }
    // The program's stop request and flow stop reach the line (see SerialLine).
    void drop_output() { line_->drop_output(); }
    void hold_output(bool held) { line_->hold_output(held); }
    LineProgress line_progress() const { return line_->progress(); }
    // The chip's interrupt output as the PIC sees it: a cause pending and enabled, and OUT2.
    bool interrupt_line() const { return (mcr_ & McrOut2) && (causes_ & ier_); }
    // Whether the output fell at some access since this was last asked (it may have risen
    // again since): the PIC looks at the lines only when it can deliver, and a fall and a
    // rise in between are a new request all the same.
    bool output_fell() const { return fell_; }
    bool take_fall() {
        const bool fell = fell_;
        fell_ = false;
        return fell;
    }
    LineStatus line_wiring() const { return line_->status(); }
    bool line_moves_with_host() const { return moves_with_host_; }

  private:
    void clear_causes(std::uint8_t causes);
    void note_fall();
    std::uint8_t line_status() const;
    void offer_held_byte();
    void sent_a_byte();
    void byte_refused();
    bool line_may_have_news(std::uint32_t host_asked);
    void sample_modem_lines();
    void take_byte();
    bool receive_paced();

    std::unique_ptr<SerialLine> line_;
    std::uint8_t received_ = 0;
    std::uint8_t status_ = 0;  // data ready and error bits of the LSR
    std::optional<std::uint8_t> holding_;
    std::uint8_t causes_ = 0;  // the interrupt causes pending, as IER's bits
    bool fell_ = false;        // the interrupt output fell since take_fall
    std::uint8_t ier_ = 0;
    std::uint8_t lcr_ = 0x03;
    std::uint8_t divisor_low_ = 6;
    std::uint8_t divisor_high_ = 0;
    std::uint8_t mcr_ = McrDtr | McrRts;
    std::uint8_t msr_ = 0;
    std::int64_t next_receive_ns_ = 0;  // a paste is handed on no sooner than this
    bool line_has_input_ = true;        // false: the line had none since it last collected
    const bool moves_with_host_;
    bool asked_ = false;          // the line has been asked since the chip was plugged in
    std::uint32_t asked_at_ = 0;  // host_asked when it was
    bool delivered_ = false;      // the line gave a byte since: the host may hold more
    static constexpr std::uint32_t FlushRun = 64;
    std::uint32_t given_since_flush_ = 0;
};

}  // namespace pc
