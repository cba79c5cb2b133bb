// A DoubleDOS-compatible tasker: giving up the slice sleeps until input or one tick.
#include "platform/multitasker.h"

#include "platform/host_terminal.h"

#include <poll.h>
#include <sys/epoll.h>

#include <cerrno>

#include "platform/cpu.h"

namespace pc {

namespace {

constexpr int TickMilliseconds = 55;

// Edge-triggered: a slice ends when new input arrives, not while old input waits unread,
// so a program that waits without reading (a pause while a key is pending) cannot spin.
int watcher() {
    static const int fd = epoll_create1(EPOLL_CLOEXEC);
    return fd;
}

void give_up_slice() {
    // What the program wrote is on the sysop's screen before it sleeps.
    host_terminal_render();
    if (watcher() < 0) {
        poll(nullptr, 0, TickMilliseconds);  // no watcher: the tick still passes
    } else {
        epoll_event events[8];
        epoll_wait(watcher(), events, 8, TickMilliseconds);
    }
    interrupt_window();  // what the lines delivered meanwhile reaches the program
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

void add_wake_source(int fd) {
    watch(fd, EPOLLIN);
}

void add_output_wake_source(int fd) {
    watch(fd, EPOLLOUT);
}

void remove_wake_source(int fd) {
    if (fd >= 0 && watcher() >= 0) epoll_ctl(watcher(), EPOLL_CTL_DEL, fd, nullptr);
}

}  // namespace pc
