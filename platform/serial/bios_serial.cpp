// Interrupt 14h: the BIOS drives the UART through its registers, as the ROM does, and waits
// by giving up the time slice, so a waiting program uses no CPU.
#include "platform/serial/bios_serial.h"

#include <chrono>
#include <optional>

#include "platform/console/bios_data.h"
#include "platform/machine/io_ports.h"
#include "platform/machine/multitasker.h"
#include "platform/serial/uart.h"

namespace pc {

namespace {

constexpr auto BiosTimeOut = std::chrono::seconds(1);

std::uint16_t port_base(std::uint16_t port) {
    if (port > 3) return 0;
    return bios_data_word(static_cast<std::uint8_t>(BiosSerialTable + 2 * port));
}

// Waits for an LSR bit, at most the BIOS's time-out. Returns the last LSR read, with the
// time-out bit when the bit never came. The time-out's clock starts only when the bit is
// not there at once, so a line that keeps up costs no clock reading.
std::uint8_t wait_for(std::uint16_t base, std::uint8_t bit) {
    std::optional<std::chrono::steady_clock::time_point> deadline;
    for (;;) {
        const std::uint8_t status = inb(static_cast<std::uint16_t>(base + UartLsr));
        // Bit 7 says time-out: an open bus's FFh read as line status must not say it.
        if (status & bit) return static_cast<std::uint8_t>(status & ~SerialTimeOut);
        const auto now = std::chrono::steady_clock::now();
        if (!deadline) deadline = now + BiosTimeOut;
        if (now >= *deadline) return static_cast<std::uint8_t>(status | SerialTimeOut);
        intfe_give_up_slice();
    }
}

}  // namespace

SerialResult int14_send(std::uint16_t port, std::uint8_t ch) {
    const std::uint16_t base = port_base(port);
    if (base == 0) return {SerialTimeOut, ch};
    const std::uint8_t status = wait_for(base, LsrHoldingEmpty);
    if ((status & SerialTimeOut) == 0) outb(base, ch);
    return {status, ch};
}

SerialResult int14_receive(std::uint16_t port) {
    const std::uint16_t base = port_base(port);
    if (base == 0) return {SerialTimeOut, 0};
    const std::uint8_t status = wait_for(base, LsrDataReady);
    const auto errors = static_cast<std::uint8_t>(status & (LsrErrors | SerialTimeOut));
    if (status & SerialTimeOut) return {errors, 0};
    return {errors, inb(base)};
}

SerialResult int14_status(std::uint16_t port) {
    const std::uint16_t base = port_base(port);
    if (base == 0) return {SerialTimeOut, 0};
    const std::uint8_t line = inb(static_cast<std::uint16_t>(base + UartLsr));
    return {line, inb(static_cast<std::uint16_t>(base + UartMsr))};
}

}  // namespace pc
