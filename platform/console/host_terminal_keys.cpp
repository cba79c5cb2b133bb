// Keys typed at the host terminal: decoded into PC keys as they arrive.
#include "platform/console/host_terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "platform/console/break_key.h"
#include "platform/console/host_terminal_drawing.h"
#include "platform/console/host_terminal_state.h"
#include "platform/console/key_decoder.h"
#include "platform/console/keyboard.h"
#include "platform/host/host_signals.h"
#include "platform/machine/clock.h"
#include "platform/machine/multitasker.h"

namespace pc::term {

namespace {

// How long the rest of an escape sequence may take before a lone ESC counts as Esc.
constexpr int EscWaitMs = 50;

// The terminal hung up (the sysop's connection is gone): nothing more is drawn on it or
// read from it, and the host hears of it as a hang-up.
void lose_terminal() {
    remove_wake_source(terminal_fd);
    remove_wake_source(resize_pipe[0]);
    taken_over = 0;
    host_hang_up();
}

// Reads what the terminal has sent (called when poll says it is readable); false when
// the terminal is gone (hung up).
bool read_into_pending() {
    char bytes[512];
    ssize_t n = read(terminal_fd, bytes, sizeof bytes);
    if (n > 0) {
        Terminal& t = terminal();
        const std::span<const std::uint8_t> typed(reinterpret_cast<const std::uint8_t*>(bytes),
                                                  static_cast<std::size_t>(n));
        // A character with no PC form is refused as the PC refuses a key it cannot take.
        if (t.typing.decode(typed, t.pending) > 0) beep();
        return true;
    }
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}

void decode_pending() {
    std::string& pending = terminal().pending;
    while (!pending.empty()) {
        DecodedKey decoded = decode_key(pending, false);
        if (decoded.consumed == 0) {
            struct pollfd more {
                terminal_fd, POLLIN, 0
            };
            if (poll(&more, 1, EscWaitMs) > 0) {
                if (read_into_pending()) continue;
                lose_terminal();
            }
            decoded = decode_key(pending, true);
        }
        if (decoded.key) {
            check_break_key(*decoded.key);
            push_key(*decoded.key);
        }
        pending.erase(0, decoded.consumed);
    }
}

}  // namespace

void take_input(int timeout_ms) {
    struct pollfd fds[2] = {{terminal_fd, POLLIN, 0}, {resize_pipe[0], POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0) return;
    if (fds[1].revents & POLLIN) redraw_after_resize();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        if (!read_into_pending()) return lose_terminal();
        decode_pending();
    }
}

}  // namespace pc::term

namespace pc {

using namespace term;  // the state the host terminal's sources share

namespace {

// While the program runs on without waiting, the terminal is looked at for keys this often.
constexpr std::int64_t LookGapMs = 2;

}  // namespace

void host_terminal_glance() {
    if (!taken_over) return;
    Terminal& t = terminal();
    const std::int64_t now = host_coarse_ms();
    if (!t.look_next && now - t.looked_at < LookGapMs) return;
    t.look_next = false;
    t.looked_at = now;
    if (now - t.drawn_at >= DrawGapMs && screen_changed()) draw();
    take_input(0);
}

void host_terminal_wait(int timeout_ms) {
    if (timeout_ms == 0) {
        if (taken_over) take_input(0);
        return;
    }
    if (!taken_over) {
        poll(nullptr, 0, timeout_ms);
        return;
    }
    host_terminal_render();
    take_input(timeout_ms);
}

}  // namespace pc
