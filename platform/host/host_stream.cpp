// Reads and writes on a line's host descriptors without ever blocking the PC.
#include "platform/host/host_stream.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/machine/multitasker.h"

namespace pc {

namespace {

bool has_type(int fd, mode_t type) {
    struct stat info {};
    return fstat(fd, &info) == 0 && (info.st_mode & S_IFMT) == type;
}

short ready(int fd, short events) {
    pollfd probe{fd, events, 0};
    return poll(&probe, 1, 0) == 1 ? probe.revents : short{0};
}

bool transient(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// A write to a pipe whose reader has gone then fails with EPIPE, which ends the call,
// instead of killing the program. A handler, not SIG_IGN, so that programs run from here
// start with the default again.
void on_broken_pipe(int) {}

void take_broken_pipes() {
    static const bool taken = [] {
        struct sigaction found {};
        sigaction(SIGPIPE, nullptr, &found);
        if (found.sa_handler == SIG_DFL) {
            struct sigaction quiet {};
            quiet.sa_handler = on_broken_pipe;
            sigemptyset(&quiet.sa_mask);
            quiet.sa_flags = SA_RESTART;
            sigaction(SIGPIPE, &quiet, nullptr);
        }
        return true;
    }();
    (void)taken;
}

}  // namespace

HostStream::HostStream(int in_fd, int out_fd)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      in_socket_(has_type(in_fd, S_IFSOCK)),
      socket_(has_type(out_fd, S_IFSOCK)) {
    take_broken_pipes();
    out_.reserve(OutputRoom);
    add_input_source(in_fd_, &input_reported_);
}

HostStream::~HostStream() {
    remove_wake_source(in_fd_);
    if (output_watch_ >= 0) {
        remove_wake_source(output_watch_);
        close(output_watch_);
    }
}

std::span<const std::uint8_t> HostStream::read_arrived() {
    if (hung_up_ || !input_reported_) return {};
    ssize_t got;
    if (in_socket_) {
        got = recv(in_fd_, arrived_.data(), arrived_.size(), MSG_DONTWAIT);
    } else if ((ready(in_fd_, POLLIN) & (POLLIN | POLLHUP | POLLERR)) == 0) {
        got = -1;
        errno = EAGAIN;
    } else {
        got = read(in_fd_, arrived_.data(), arrived_.size());
    }
    if (got > 0) return {arrived_.data(), static_cast<std::size_t>(got)};
    if (got < 0 && transient(errno)) {
        input_reported_ = false;  // all read: the host reports the next input (or the end)
        return {};
    }
    hung_up_ = true;  // end of input, or the far end is gone
    return {};
}

void HostStream::queue(const std::uint8_t* bytes, std::size_t size) {
    if (hung_up_) return;
    out_.insert(out_.end(), bytes, bytes + size);
}

void HostStream::flush() {
    while (queued() > 0 && !hung_up_) {
        const std::uint8_t* bytes = out_.data() + out_head_;
        ssize_t put;
        if (socket_) {
            put = send(out_fd_, bytes, queued(), MSG_DONTWAIT | MSG_NOSIGNAL);
        } else {
            const short state = ready(out_fd_, POLLOUT);
            if (state & (POLLERR | POLLHUP)) {
                hung_up_ = true;
                break;
            }
            put = (state & POLLOUT) ? static_cast<ssize_t>(write_plain(bytes, queued())) : 0;
        }
        if (put > 0) {
            out_head_ += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && !transient(errno)) hung_up_ = true;
        if (!hung_up_) watch_for_room();
        break;
    }
    if (hung_up_ || queued() == 0) {
        out_.clear();
        out_head_ = 0;
    } else if (out_head_ >= OutputRoom / 2) {
        out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(out_head_));
        out_head_ = 0;
    }
}

// Blocking descriptors take at most PIPE_BUF after poll said they have room without
// making the program wait.
std::size_t HostStream::write_plain(const std::uint8_t* bytes, std::size_t size) {
    const ssize_t put = write(out_fd_, bytes, std::min<std::size_t>(size, PIPE_BUF));
    if (put >= 0) return static_cast<std::size_t>(put);
    if (!transient(errno)) hung_up_ = true;
    return 0;
}

// Full: let a waiting program wake when room comes.
void HostStream::watch_for_room() {
    if (output_watch_ >= 0) return;
    output_watch_ = fcntl(out_fd_, F_DUPFD_CLOEXEC, 0);
    add_output_wake_source(output_watch_);
}

void HostStream::flush_waiting(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        flush();
        if (queued() == 0 || hung_up_) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return;
        pollfd room{out_fd_, POLLOUT, 0};
        poll(&room, 1, static_cast<int>(left));
    }
}

void HostStream::hang_up() {
    if (socket_) {
        shutdown(out_fd_, SHUT_RDWR);
        if (in_socket_ && in_fd_ != out_fd_) shutdown(in_fd_, SHUT_RDWR);
        hung_up_ = true;
        out_.clear();
        out_head_ = 0;
    }
}

}  // namespace pc
