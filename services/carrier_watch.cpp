/*
 * Turns a lost carrier, a host request or an expired key wait into the end of the call, and works
 * the modem at hang-up and off-hook. Carrier loss and the key time-out only set CallOver and
 * return, so the code that called must look at it and stop. The line check and the wait for a
 * caller both ask end_call_for_host first. Modem replies arrive through the shared InputLine, and
 * each read overwrites what it held.
 */
#include "services/carrier_watch.h"

#include "io/local_screen.h"
#include "io/output_path.h"
#include "io/serial_port.h"
#include "platform/host/host_signals.h"
#include "services/caller_log.h"
#include "services/fatal_error.h"
#include "services/sysop_keys.h"
#include "services/time_limits.h"
#include "support/date_time.h"
#include "support/saved_text.h"
#include "support/session_state.h"
#include "support/timing.h"

namespace {

constexpr std::int32_t CarrierGraceMs = 2000;
constexpr std::int32_t HangUpMs = 2000;
constexpr std::int32_t SlowLinkHangUpMs = 5000;
constexpr std::int32_t DtrDropMs = 500;
constexpr std::int32_t DtrRiseMs = 200;
constexpr int OffHookRetries = 5;
constexpr char LineFeed = 10;

void carrier_lost() {
    if (RunMode == '-' || RunMode == 'N') {
        newline();
        log_event("Carrier Lost ...", true);
    }
    CallOver = true;
}

// The host ends the call: its hang-up (SIGHUP, the line or the console gone) is a carrier
// loss that needs no grace, its stop (SIGTERM) the sysop's log-off. True when it asked.
bool end_call_for_host() {
    const pc::HostStop stop = pc::take_host_stop();
    if (stop == pc::HostStop::None) return false;
    // Still true, so that end_call_if_line_lost returns here and does not go on to its own carrier
    // test.
    if (CallOver) return true;  // already ending
    if (stop == pc::HostStop::HangUp) {
        carrier_lost();
    } else {
        disconnect_caller();
    }
    return true;
}

}  // namespace

void end_call_if_line_lost() {
    if (end_call_for_host()) return;
    if (LocalSession || com_carrier() || CallOver || CallLoggedOff) return;
    // The carrier is looked at twice, 2000 ms apart, and not in between; if it is back at the
    // second look, the call goes on.
    pause_ms(CarrierGraceMs);
    if (com_carrier()) return;
    carrier_lost();
}

void await_caller() {
    const pc::LineStatus line = com_line_status();
    if (line.state == pc::LineState::Miswired) note_error(line.note);
    while (com_line_status().state == pc::LineState::AwaitingCall) {
        // Leaving here keeps the state at AwaitingCall, which is how caller_never_on_line later
        // knows that no call came.
        if (end_call_for_host() || minutes_left() <= 0) return;
        yield_time_slice();
    }
}

bool caller_never_on_line() {
    const pc::LineState state = com_line_status().state;
    return state == pc::LineState::Miswired || state == pc::LineState::AwaitingCall;
}

void keyboard_time_expired() {
    newline();
    log_event("Keyboard Time Expired!", true);
    CallOver = true;
}

void hang_up() {
    // DTR falls last, since dropping it can end the connection while output is still queued or in
    // the modem's buffer.
    com_drain();
    // A modem that buffers (connect speed below port speed) needs longer to empty.
    bool buffered = !LocalSession &&
                    PcboardSys.text(pcbsys::ConnectSpeed) != PcboardSys.text(pcbsys::PortSpeed);
    pause_ms(buffered ? SlowLinkHangUpMs : HangUpMs);
    com_dtr_off();
}

void read_modem_line() {
    com_drain();
    const std::int32_t start = seconds_since_midnight();
    InputLine = "";
    LString<255> collected;
    while (InputLine.empty()) {
        const std::int32_t now = seconds_since_midnight();
        // The limit is the next change of the clock's second: a wait begun at 100.9 s ends at 101
        // s, and a partly collected line is dropped.
        if (now != start) return;  // a quiet second passed (or the clock went back)
        if (!com_char_ready()) {
            yield_time_slice();
            continue;
        }
        // For CR LF "OK" CR LF, both CRs are skipped, the first LF finds nothing collected, and
        // the second delivers "OK".
        const std::uint8_t c = com_receive();
        if (c >= ' ' && c <= '~') {
            collected += static_cast<char>(c);
        } else if (c == LineFeed && collected.size() > 1) {
            InputLine = collected;
            collected = "";
        }
    }
}

void modem_off_hook() {
    if (PortNumber < 0 || LocalSession) return;
    window_write("Going Off-Hook ...");
    com_dtr_on();
    LString<255> command = saved_text_view(PcboardDat.OffHookCommand);
    command += "\r";
    int tries = 0;
    do {
        // Counted before the test at the bottom: after pass 5, 5 <= 5 allows another; after pass 6
        // the loop ends.
        ++tries;
        if (com_char_ready()) read_modem_line();  // whatever the modem still had to say
        if (com_carrier()) {
            com_dtr_off();
            pause_ms(DtrDropMs);
            com_dtr_on();
            pause_ms(DtrRiseMs);
        }
        com_send("\r");
        // Old replies are read away until a read comes back empty, so that none is taken for the
        // answer to the command.
        do {
            read_modem_line();
        } while (!InputLine.empty());
        com_send(command.view());
        do {
            // The empty test comes first: it guards the index and ends the loop when the modem
            // stays silent.
            read_modem_line();
        } while (!InputLine.empty() && InputLine[0] == 'A');  // the command's echo
        window_write(InputLine.view());
        window_write(" ");
    } while (InputLine.view() != "OK" && tries <= OffHookRetries);
    window_write_line("");
}
