// get_key: the one place where the door waits for a key.
#include "io/hooks.h"
#include "io/line_input.h"
#include "io/local_screen.h"
#include "io/serial_port.h"
#include "support/date_time.h"
#include "support/session_state.h"
#include "support/timing.h"

namespace {

constexpr std::uint8_t Sysop = 0;  // a local extended key; its scan code is pending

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
        Hooks.on_sysop_key();
        return key_code::Nothing;
    }
    return key == key_code::CallEnded ? key_code::Nothing : key;
}

// A key from the caller's line, or nothing yet; CallEnded once the carrier is gone.
bool from_caller(std::uint8_t& key) {
    AwaitingCaller = true;
    if (!com_carrier()) {
        Hooks.on_line_dead();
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

// Each pass reports itself first, then the keys are looked for in their order: the sysop's
// console wins over the caller, a stop of the output is seen before the caller's line.
std::uint8_t wait_for_key() {
    if (!TypeAhead.empty()) return from_type_ahead();
    std::uint8_t key = 0;
    if (QueuedInputOpen && from_queued_input(key)) return key;
    com_drain();
    FlowStopChar = 255;  // a Ctrl-S from the caller is an ordinary key while we wait

    Wait wait{.for_key = true, .start_s = seconds_since_midnight()};
    for (;;) {
        Hooks.on_wait(wait);
        if (CallOver) return key_code::CallEnded;
        if (local_key_pressed()) return from_local_keyboard();
        if (LineCount >= LineCountStopped) return key_code::OutputStopped;
        if (!LocalSession && from_caller(key)) return key;
        yield_to_second(wait.next_s);
    }
}

}  // namespace

std::uint8_t get_key() {
    const char begun = Hooks.on_key_wait_begin();
    std::uint8_t key = wait_for_key();
    Hooks.on_key_wait_end(begun);
    return key;
}
