/*
 * Turns the host's ending signals into an immediate end or into one pending request the program
 * collects. The handler records a first SIGHUP or SIGTERM in static flags, writes a byte to a pipe
 * that wakes a waiting slice, and starts an alarm; a second signal or the alarm leads to end_now.
 * Until catch_host_stops has run, the handler keeps no request and ends the program at once.
 */
#include "platform/host/host_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "platform/machine/multitasker.h"

namespace pc {

namespace {

// Everything the handler touches is a plain static of a signal-safe type.
volatile std::sig_atomic_t catching = 0;
volatile std::sig_atomic_t pending = 0;         // a HostStop
volatile std::sig_atomic_t requested = 0;       // the signal of the first request, or 0
volatile std::sig_atomic_t absorb_hang_up = 0;  // the host's SIGHUP for a loss already seen
unsigned grace = 0;
void (*restore_before_end)() = nullptr;
int wake_pipe[2] = {-1, -1};

[[noreturn]] void end_now(int signal_number) {
    if (restore_before_end != nullptr) restore_before_end();
    std::signal(signal_number, SIG_DFL);
    // Inside its own handler the signal is blocked: let it through, to end the program
    // as that signal does.
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signal_number);
    sigprocmask(SIG_UNBLOCK, &own, nullptr);
    std::raise(signal_number);
    // Reached only if the raise did not end the process. The code follows the shell's convention:
    // SIGTERM, 15, gives 143.
    _exit(128 + signal_number);
}

void request(int signal_number) {
    requested = signal_number;
    pending = static_cast<std::sig_atomic_t>(signal_number == SIGHUP ? HostStop::HangUp
                                                                     : HostStop::Terminate);
    // The pipe does not block, so a full one cannot stall the handler; the bytes already in it
    // still wake the reader.
    if (wake_pipe[1] >= 0) {
        ssize_t ignored = write(wake_pipe[1], "s", 1);
        (void)ignored;
    }
    alarm(grace);
}

void on_signal(int signal_number) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    if (signal_number == SIGALRM) end_now(requested != 0 ? requested : SIGTERM);
    const bool stop = signal_number == SIGHUP || signal_number == SIGTERM;
    if (!catching || !stop) end_now(signal_number);
    if (signal_number == SIGHUP && absorb_hang_up) {
        absorb_hang_up = 0;
    } else if (requested != 0) {
        end_now(signal_number);
    } else {
        request(signal_number);
    }
    errno = saved;
}

void handle(int signal_number) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_signal;
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_ending_signals() {
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) handle(s);
}

void catch_host_stops(unsigned grace_seconds) {
    grace = grace_seconds;
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) == 0) {
        add_wake_source(wake_pipe[0]);
    }
    install_ending_signals();
    handle(SIGALRM);
    catching = 1;
}

void init_host_stops() {
    alarm(0);
    // Called for its effect: it clears pending and empties the pipe. Taking leaves requested set,
    // so that is cleared separately.
    static_cast<void>(take_host_stop());
    requested = 0;
    absorb_hang_up = 0;
}

HostStop host_stop_pending() {
    return static_cast<HostStop>(pending);
}

HostStop take_host_stop() {
    const auto taken = static_cast<HostStop>(pending);
    if (taken == HostStop::None) return taken;  // looked at on every line: no call for nothing
    pending = static_cast<std::sig_atomic_t>(HostStop::None);
    char drain[16];
    while (wake_pipe[0] >= 0 && read(wake_pipe[0], drain, sizeof drain) > 0) {
    }
    return taken;
}

bool host_stop_requested() {
    return requested != 0;
}

void host_hang_up() {
    if (!catching) {
        std::raise(SIGHUP);
        return;
    }
    if (requested != 0) return;
    // Set before the request: a SIGHUP landing between the two lines is absorbed instead of ending
    // the program as a second one.
    absorb_hang_up = 1;
    request(SIGHUP);
}

void on_sudden_end(void (*restore)()) {
    restore_before_end = restore;
}

}  // namespace pc
