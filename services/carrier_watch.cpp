#include "services/carrier_watch.h"

#include "io/output_path.h"
#include "io/serial_port.h"
#include "services/caller_log.h"
#include "services/reentry_guard.h"
#include "support/session_state.h"
#include "support/timing.h"

namespace {

constexpr std::int32_t CarrierGraceMs = 2000;
constexpr std::int32_t HangUpMs = 2000;
constexpr std::int32_t SlowLinkHangUpMs = 5000;

bool CheckingCarrier = false;

}  // namespace

void init_carrier_watch() {
    CheckingCarrier = false;
}

void check_carrier() {
    if (CheckingCarrier) return;
    ReentryGuard guard(CheckingCarrier);
    if (LocalSession || com_carrier() || CallOver || CallLoggedOff) return;
    pause_ms(CarrierGraceMs);
    if (com_carrier()) return;
    if (RunMode == '-' || RunMode == 'N') {
        newline();
        log_event("Carrier Lost ...", true);
    }
    CallOver = true;
}

void keyboard_time_expired() {
    newline();
    log_event("Keyboard Time Expired!", true);
    CallOver = true;
}

void hang_up() {
    com_drain();
    // A modem that buffers (connect speed below port speed) needs longer to empty.
    bool buffered = !LocalSession &&
                    PcboardSys.text(pcbsys::ConnectSpeed) != PcboardSys.text(pcbsys::PortSpeed);
    pause_ms(buffered ? SlowLinkHangUpMs : HangUpMs);
    com_dtr_off();
}

void modem_off_hook() {
    // Without a port there is no modem to talk to. Start-up refuses a modem line until its
    // driver exists, so the off-hook dialogue arrives together with that driver.
    if (PortNumber < 0 || LocalSession) return;
}
