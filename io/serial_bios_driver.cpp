// The BIOS driver: every byte through the BIOS serial services (interrupt 14h), for boards
// where a resident communications driver owns the port. Received bytes wait in RxRing.
#include "io/line_wait.h"
#include "io/local_screen.h"
#include "io/serial_driver.h"
#include "io/serial_port.h"
#include "platform/serial/bios_serial.h"
#include "platform/serial/uart.h"
#include "support/timing.h"

using namespace serial;

namespace {

constexpr std::uint8_t Esc = 27;
constexpr std::uint8_t NothingCame = pc::SerialTimeOut | pc::LsrErrors;

// Characters of the escape sequence being sent, ESC included; 0 outside one.
std::uint16_t EscapeLength = 0;

std::uint16_t bios_port() {
    return static_cast<std::uint16_t>(PortNumber);
}

// A byte that came damaged, or none at all, is no key.
void poll() {
    if ((pc::int14_status(bios_port()).ah & pc::LsrDataReady) == 0) return;
    const pc::SerialResult got = pc::int14_receive(bios_port());
    if ((got.ah & NothingCame) == 0 && !RxRing.full()) RxRing.put(got.al);
}

bool is_letter(std::uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The resident driver shows every byte it sends on the console, so an escape sequence
// appears there as text: wipe it once its final letter has gone.
void wipe_echoed_escapes(std::uint8_t c) {
    if (c == Esc) {
        EscapeLength = 1;
    } else if (EscapeLength > 0) {
        ++EscapeLength;
        if (is_letter(c)) {
            for (; EscapeLength > 0; --EscapeLength) window_write("\b \b");
        }
    }
}

bool sent(std::uint8_t c) {
    return (pc::int14_send(bios_port(), c).ah & pc::SerialTimeOut) == 0;
}

// A send the BIOS gave up on while a caller is connected (the line took nothing for its
// time-out) is tried again, so a slow caller loses nothing, while the call is checked;
// false once the call is over and the line still takes nothing: the rest is dropped.
bool send_byte(std::uint8_t c) {
    if (sent(c)) return true;
    LineWait wait;
    while (bios_carrier()) {
        if (!wait.go_on()) return false;
        if (sent(c)) return true;
    }
    return true;  // without a caller the byte is lost with the line
}

}  // namespace

namespace serial {

void init_bios_driver() {
    EscapeLength = 0;
}

void bios_send(std::string_view text) {
    if (line_given_up()) return;
    for (char ch : text) {
        const auto c = static_cast<std::uint8_t>(ch);
        if (!send_byte(c)) return;
        if (!DoorDrawsScreen) wipe_echoed_escapes(c);
    }
}

bool bios_char_ready() {
    poll();
    return RxRing.count > 0;
}

std::uint8_t bios_receive() {
    while (RxRing.count == 0 && bios_carrier()) yield_time_slice();
    return RxRing.count == 0 ? CarrierGone : RxRing.take();
}

bool bios_carrier() {
    poll();
    return (pc::int14_status(bios_port()).al & pc::MsrDcd) != 0;
}

}  // namespace serial
