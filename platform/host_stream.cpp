// Reads and writes on a line's host descriptors without ever blocking the PC.
#include "platform/host_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/multitasker.h"

namespace pc {

namespace {

bool has_type(int fd, mode_t type) {
    struct stat info {};
    return fstat(fd, &info) == 0 && (info.st_mode & S_IFMT) == type;
}

short ready(int fd, short events) {
    pollfd probe{fd, events, 0};
    return poll(&probe, 1, 0) == 1 ? probe.revents : 0;
}

bool transient(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

HostStream::HostStream(int in_fd, int out_fd)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      in_socket_(has_type(in_fd, S_IFSOCK)),
      socket_(has_type(out_fd, S_IFSOCK)),
      pipe_(has_type(out_fd, S_IFIFO)) {
    add_wake_source(in_fd_);
}

HostStream::~HostStream() {
    remove_wake_source(in_fd_);
    if (output_watch_ >= 0) {
        // Unregistered before the close, as the number may be reused by the next file opened.
        remove_wake_source(output_watch_);
        close(output_watch_);
    }
}

// A return of 0 means either nothing yet or the end of the call; hung_up() tells the two apart.
std::size_t HostStream::read_some(std::uint8_t* into, std::size_t size) {
    if (hung_up_) return 0;
    ssize_t got;
    if (in_socket_) {
        got = recv(in_fd_, into, size, MSG_DONTWAIT);
    } else {
        // POLLHUP and POLLERR go on to the read, which is what reports the end. Stopping here for
        // them would leave the hang-up unnoticed.
        if ((ready(in_fd_, POLLIN) & (POLLIN | POLLHUP | POLLERR)) == 0) return 0;
        got = read(in_fd_, into, size);
    }
    if (got > 0) return static_cast<std::size_t>(got);
    if (got < 0 && transient(errno)) return 0;
    hung_up_ = true;  // end of input, or the far end is gone
    return 0;
}

// After a hang-up the full size is returned, so a caller that loops until everything is taken
// comes to an end. A return of 0 is left to mean a refusal worth trying again.
std::size_t HostStream::write_some(const std::uint8_t* bytes, std::size_t size) {
    if (hung_up_ || size == 0) return size;
    ssize_t put;
    if (socket_) {
        put = send(out_fd_, bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    } else {
        const short state = ready(out_fd_, POLLOUT);
        if (state & (POLLERR | POLLHUP)) {
            hung_up_ = true;
            return size;
        }
        put = (state & POLLOUT) ? static_cast<ssize_t>(write_plain(bytes, size)) : 0;
        // write_plain returns 0 for a lasting error as well; without this check it would pass for
        // a full descriptor and start a watch.
        if (hung_up_) return size;
    }
    if (put > 0) return static_cast<std::size_t>(put);
    if (put < 0 && !transient(errno)) {
        hung_up_ = true;
        return size;
    }
    if (output_watch_ < 0) {  // full: let a waiting program wake when room comes
        // Made at the first refusal and kept until the destructor. The duplicate has its own
        // number, so its watch is separate from the input's when both ways share one socket.
        output_watch_ = fcntl(out_fd_, F_DUPFD_CLOEXEC, 0);
        add_output_wake_source(output_watch_);
    }
    return 0;
}

// A pipe whose reader has gone raises SIGPIPE on a write; here it only ends the call.
std::size_t HostStream::write_plain(const std::uint8_t* bytes, std::size_t size) {
    // SIGPIPE is blocked around the write, so a failed one leaves it pending instead of ending the
    // program. It must be taken off before the old mask returns, or it would be delivered at that
    // moment.
    sigset_t broken_pipe;
    sigset_t before;
    if (pipe_) {
        sigemptyset(&broken_pipe);
        sigaddset(&broken_pipe, SIGPIPE);
        sigprocmask(SIG_BLOCK, &broken_pipe, &before);
    }
    const ssize_t put = write(out_fd_, bytes, size);
    // Saved at once, because the signal calls below may change errno before it is judged.
    const int error = errno;
    if (pipe_) {
        if (put < 0 && error == EPIPE) {
            // A zero time only collects the signal already pending and does not wait for one.
            const timespec at_once{};
            sigtimedwait(&broken_pipe, nullptr, &at_once);
        }
        sigprocmask(SIG_SETMASK, &before, nullptr);
    }
    if (put >= 0) return static_cast<std::size_t>(put);
    if (!transient(error)) hung_up_ = true;
    return 0;
}

void HostStream::write_waiting(std::string_view bytes, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!bytes.empty() && !hung_up_) {
        const std::size_t put =
            write_some(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // On a hang-up put is the whole size, which empties bytes and ends the loop.
        bytes.remove_prefix(put);
        if (put > 0) continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return;
        pollfd room{out_fd_, POLLOUT, 0};
        // The result is not needed: the next write_some finds out whether there is room, and the
        // deadline bounds the passes together.
        poll(&room, 1, static_cast<int>(left));
    }
}

void HostStream::hang_up() {
    if (socket_) {
        shutdown(out_fd_, SHUT_RDWR);
        // Separate sockets for the two directions each need their own shutdown; one shared socket
        // is shut down once.
        if (in_socket_ && in_fd_ != out_fd_) shutdown(in_fd_, SHUT_RDWR);
        hung_up_ = true;
    }
}

}  // namespace pc
