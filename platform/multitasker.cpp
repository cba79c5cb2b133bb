// A DoubleDOS-compatible tasker: giving up the slice sleeps until input or one tick.
#include "platform/multitasker.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace pc {

namespace {

constexpr int TickMilliseconds = 55;

// A source that woke the last slice and still holds just as much input has not been read
// since; it must not end the next slice at once, or a program that waits without reading
// (a pause while a key is waiting) would spin.
struct WakeSource {
    int fd = -1;
    bool woke = false;
    int pending = -1;
};
std::vector<WakeSource> sources;

int pending_bytes(int fd) {
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

void give_up_slice() {
    std::vector<pollfd> watched;
    std::vector<WakeSource*> owners;
    for (WakeSource& source : sources) {
        if (source.woke && pending_bytes(source.fd) == source.pending) continue;
        source.woke = false;
        watched.push_back({source.fd, POLLIN, 0});
        owners.push_back(&source);
    }
    if (poll(watched.data(), watched.size(), TickMilliseconds) <= 0) return;
    for (std::size_t i = 0; i < watched.size(); ++i) {
        if (watched[i].revents == 0) continue;
        owners[i]->woke = true;
        owners[i]->pending = pending_bytes(watched[i].fd);
    }
}

}  // namespace

std::uint16_t int15_desqview_version() { return 0; }
void int15_give_up_slice() { give_up_slice(); }
std::uint8_t int21_doubledos_query() { return 1; }
void intfe_give_up_slice() { give_up_slice(); }

void add_wake_source(int fd) {
    const bool known = std::any_of(sources.begin(), sources.end(),
                                   [fd](const WakeSource& s) { return s.fd == fd; });
    if (!known && fd >= 0) sources.push_back({fd, false, -1});
}

void remove_wake_source(int fd) {
    std::erase_if(sources, [fd](const WakeSource& s) { return s.fd == fd; });
}

}  // namespace pc
