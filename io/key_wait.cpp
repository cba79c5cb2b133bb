// get_key: the one place where the door waits.
#include "io/hooks.h"
#include "io/line_input.h"
#include "io/line_wait.h"
#include "io/local_screen.h"
#include "io/output_path.h"
#include "io/serial_port.h"
#include "platform/host_signals.h"
#include "support/date_time.h"
#include "support/session_state.h"
#include "support/timing.h"

namespace {

constexpr std::uint8_t Sysop = 0;  // a local extended key; its scan code is pending
constexpr std::int32_t SecondsClamp = 9999;
constexpr std::int32_t WarningWindow = 90;

std::uint8_t from_type_ahead() {
    auto key = static_cast<std::uint8_t>(TypeAhead[0]);
    TypeAhead = TypeAhead.view().substr(1);
    return key;
}

// The next key of the key-input file; false once the file has ended (it is then closed).
bool from_queued_input(std::uint8_t& key) {
    if (text_eof(QueuedInput)) {
        io_check(text_io_result());
        io_check(close_text(QueuedInput));
        QueuedInputOpen = false;
        return false;
    }
    io_check(read_text_char(QueuedInput, key));
    AwaitingCaller = false;
    // The file's bytes are keys of the sysop's: the end-of-call code is none of them.
    if (key == key_code::CallEnded) key = key_code::Nothing;
    return true;
}

std::uint8_t from_local_keyboard() {
    AwaitingCaller = false;
    std::uint8_t key = read_local_key();
    if (key == Sysop) {
        Hooks.read_sysop_key();
        return key_code::Nothing;
    }
    return key == key_code::CallEnded ? key_code::Nothing : key;
}

// A key from the caller's line, or nothing yet; CallEnded once the carrier is gone.
bool from_caller(std::uint8_t& key) {
    AwaitingCaller = true;
    if (!com_carrier()) {
        Hooks.check_carrier();
        if (!com_carrier()) {
            key = key_code::CallEnded;
            return true;
        }
    }
    if (LocalKeysOnly || !com_char_ready()) return false;
    key = com_receive();
    if (key == key_code::CallEnded) return false;
    if (!DoorDrawsScreen) {
        // The resident driver has echoed it on the console already: take that back.
        if (key >= 32) {
            console_write("\b \b");
        } else if (key == 8) {
            console_write(" ");
        }
    }
    return true;
}

bool warning_second(std::int32_t elapsed) {
    std::int32_t s = elapsed % 60;
    return s == 2 || s == 30 || s == 55 || s == 58;
}

std::uint8_t wait_for_key() {
    if (!TypeAhead.empty()) return from_type_ahead();
    std::uint8_t key = 0;
    if (QueuedInputOpen && from_queued_input(key)) return key;
    com_drain();
    FlowStopChar = 255;  // a Ctrl-S from the caller is an ordinary key while we wait

    std::int32_t start = seconds_since_midnight();
    std::int32_t last = 0;
    const std::int16_t limit = keyboard_time_out_seconds();
    for (;;) {
        Hooks.check_time_exceeded();
        // The host's request to end the call goes where carrier loss goes.
        if (pc::host_stop_pending() != pc::HostStop::None) Hooks.check_carrier();
        if (CallOver) return key_code::CallEnded;
        if (local_key_pressed()) return from_local_keyboard();
        if (LineCount >= LineCountStopped) return key_code::OutputStopped;
        if (!LocalSession && from_caller(key)) return key;

        std::int32_t now = seconds_since_midnight();
        std::int32_t elapsed = now - start;
        if (elapsed < 0 || elapsed > SecondsClamp) {  // midnight passed
            elapsed = 0;
            start = now;
        }
        if (elapsed == last) {
            yield_time_slice();
            continue;
        }
        if (limit > 0 && elapsed >= limit) {
            Hooks.keyboard_time_expired();
            return key_code::CallEnded;
        }
        if (warning_second(elapsed)) {
            Hooks.refresh_status_line();
            if (elapsed >= 55) {
                if (ChatActive) {
                    start = now;  // no inactivity counts during chat
                } else {
                    Hooks.set_activity('0');
                }
            }
            if (limit > 0 && limit - elapsed < WarningWindow) beep();
        }
        last = elapsed;
    }
}

}  // namespace

std::uint8_t get_key() {
    char activity = Hooks.activity();
    std::uint8_t key = wait_for_key();
    Hooks.set_activity(activity);
    return key;
}
