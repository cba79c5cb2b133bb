// A DoubleDOS-compatible tasker: giving up the slice sleeps until input or one tick.
#include "platform/machine/multitasker.h"

#include <poll.h>
#include <sys/epoll.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/console/host_terminal_drawing.h"
#include "platform/console/host_terminal_keys.h"
#include "platform/machine/clock.h"
#include "platform/machine/interrupt_window.h"
#include "platform/serial/serial_ports.h"

namespace pc {

namespace {

constexpr int TickMilliseconds = 55;
constexpr int PacedMilliseconds = 1;  // a pasted byte held back for the bit rate is due
// A modem's carrier is looked at least this often: a drop must end the call within its
// grace even while the program sleeps towards a far deadline.
constexpr int ModemLookMilliseconds = 1000;
constexpr int MostEvents = 8;

// Edge-triggered: a slice ends when new input arrives, not while old input waits unread,
// so a program that waits without reading (a pause while a key is pending) cannot spin.
int watcher() {
    static const int fd = epoll_create1(EPOLL_CLOEXEC);
    return fd;
}

struct InputSource {
    int fd = -1;  // -1: a free entry
    bool* reported = nullptr;
};

// Trivially destroyed, so lines given back at program end can still leave it.
std::array<InputSource, 8> input_sources;  // more than the three lines ever need

bool woken_early = false;    // a wake the host reported before the slice was given up
std::int64_t asked_at = -1;  // the host's coarse clock (ticks) when it was last asked
std::uint32_t times_asked = 0;

// Passes each reported input to its owner; true when anything was reported.
bool take_events(int timeout_ms) {
    epoll_event events[MostEvents];
    const int count = epoll_wait(watcher(), events, MostEvents, timeout_ms);
    for (int i = 0; i < count; ++i) {
        for (const InputSource& source : input_sources) {
            if (source.fd >= 0 && source.fd == events[i].data.fd) *source.reported = true;
        }
    }
    return count > 0;
}

// Input the host reported that its owner has not read to the end brings no new report, so
// the slice ends after a tick, for a look, as it would without a deadline.
bool input_left_unread() {
    return std::any_of(input_sources.begin(), input_sources.end(), [](const InputSource& source) {
        return source.fd >= 0 && *source.reported;
    });
}

void give_up_slice_for(int most_ms) {
    if (serial_receive_waiting()) {
        most_ms = std::min(PacedMilliseconds, most_ms);
    } else if (input_left_unread()) {
        most_ms = std::min(TickMilliseconds, most_ms);
    } else if (!serial_lines_move_with_host()) {
        most_ms = std::min(ModemLookMilliseconds, most_ms);
    }
    rest(most_ms);
    interrupt_window();  // what the lines delivered meanwhile reaches the program
}

void give_up_slice() {
    give_up_slice_for(TickMilliseconds);
}

void watch(int fd, std::uint32_t events) {
    if (fd < 0 || watcher() < 0) return;
    epoll_event wanted{};
    wanted.events = events | EPOLLET;
    wanted.data.fd = fd;
    if (epoll_ctl(watcher(), EPOLL_CTL_ADD, fd, &wanted) != 0 && errno == EEXIST) {
        epoll_ctl(watcher(), EPOLL_CTL_MOD, fd, &wanted);
    }
}

}  // namespace

std::uint16_t int15_desqview_version() {
    return 0;
}
void int15_give_up_slice() {
    give_up_slice();
}
std::uint8_t int21_doubledos_query() {
    return 1;
}
void intfe_give_up_slice() {
    give_up_slice();
}

void give_up_slice_until(std::int64_t ms_of_day) {
    give_up_slice_for(ms_until_time_of_day(ms_of_day));
}

void rest(int most_ms) {
    flush_serial_ports(false);  // what the program sent reaches the host before it sleeps
    // The sysop's screen shows what the program wrote before it sleeps. A screen drawn a
    // moment ago is drawn again only once the rest has lasted until it is due, so that a
    // caller who types fast is not held up by a drawing after every key.
    const int draw_in = host_terminal_before_slice();
    if (draw_in == 0) host_terminal_render();
    if (watcher() < 0) {
        if (draw_in > 0) host_terminal_render();
        poll(nullptr, 0, most_ms);  // no watcher: the time still passes
    } else {
        int sleep = woken_early ? 0 : most_ms;
        bool woken = false;
        if (draw_in > 0 && draw_in < sleep) {
            woken = take_events(draw_in);
            if (!woken) host_terminal_render();
            sleep -= draw_in;
        }
        if (!woken) take_events(sleep);
        woken_early = false;
        asked_at = host_coarse_ticks();  // the window that follows need not ask again
    }
    ++times_asked;
    host_terminal_glance();
}

void add_wake_source(int fd) {
    watch(fd, EPOLLIN);
}

void add_input_source(int fd, bool* reported) {
    remove_wake_source(fd);
    for (InputSource& source : input_sources) {
        if (source.fd < 0) {
            source = {fd, reported};
            break;
        }
    }
    watch(fd, EPOLLIN);
}

void add_output_wake_source(int fd) {
    watch(fd, EPOLLOUT);
}

void remove_wake_source(int fd) {
    if (fd < 0) return;
    for (InputSource& source : input_sources) {
        if (source.fd == fd) source = {};
    }
    if (watcher() >= 0) epoll_ctl(watcher(), EPOLL_CTL_DEL, fd, nullptr);
}

void check_wake_sources() {
    const std::int64_t now = host_coarse_ticks();
    if (now == asked_at || watcher() < 0) return;
    asked_at = now;
    ++times_asked;
    if (take_events(0)) woken_early = true;
}

std::uint32_t host_asked_count() {
    return times_asked;
}

}  // namespace pc
