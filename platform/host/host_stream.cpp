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

// A zero timeout makes this a look, not a wait. The result can hold POLLHUP or POLLERR even when
// events did not ask for them; 0 means nothing is ready or poll failed.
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
        // Only the default action is replaced: a handler already installed, or SIGPIPE already
        // ignored, stays as it is.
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
        // Unregistered before it is closed, since the system may give the same number to the next
        // file opened.
        remove_wake_source(output_watch_);
        close(output_watch_);
    }
}

// The span points into arrived_, so it holds at most 4096 bytes and the next read overwrites it.
// One call makes one read; input_reported_ stays set after a full or partial read, and only a read
// that finds nothing clears it.
std::span<const std::uint8_t> HostStream::read_arrived() {
    if (hung_up_ || !input_reported_) return {};
    ssize_t got;
    if (in_socket_) {
        got = recv(in_fd_, arrived_.data(), arrived_.size(), MSG_DONTWAIT);
    } else if ((ready(in_fd_, POLLIN) & (POLLIN | POLLHUP | POLLERR)) == 0) {
        got = -1;
        // Made to look like a socket with nothing to read, so both kinds share the transient path
        // below.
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

bool HostStream::input_waiting() {
    if (hung_up_) return false;
    // A hang-up counts as input too, because only a read will discover the end and set hung_up_.
    if (!input_reported_) input_reported_ = (ready(in_fd_, POLLIN) & (POLLIN | POLLHUP)) != 0;
    return input_reported_;
}

void HostStream::queue(const std::uint8_t* bytes, std::size_t size, Piece kind) {
    if (hung_up_ || size == 0) return;
    // A single data byte cannot be cut in half, so it needs no span. A single protocol byte does,
    // or drop_queued would discard it.
    if (size > 1 || kind == Piece::Protocol) {
        // Spans hold stream positions, not indices, so they stay true when flush erases the front
        // of out_. With out_base_ 9000 and 50 bytes in out_, a 3-byte piece spans 9050 to 9053.
        const std::uint64_t start = out_base_ + out_.size();
        pieces_.push_back({start, start + size, kind});
    }
    out_.insert(out_.end(), bytes, bytes + size);
}

void HostStream::flush() {
    if (held_) return;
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
            // No room gives 0, which is handled below as a refusal. write_plain also returns 0 on
            // failure, having set hung_up_ itself where the error is lasting.
            put = (state & POLLOUT) ? static_cast<ssize_t>(write_plain(bytes, queued())) : 0;
        }
        if (put > 0) {
            out_head_ += static_cast<std::size_t>(put);
            refused_since_.reset();
            continue;
        }
        if (put < 0 && !transient(errno)) hung_up_ = true;
        if (!hung_up_) watch_for_room();
        // Only the first refusal is timed; later ones keep that time, so waited_ms measures the
        // whole stall until the host takes a byte.
        if (!refused_since_) refused_since_ = std::chrono::steady_clock::now();
        break;
    }
    while (!pieces_.empty() && pieces_.front().end <= handed()) pieces_.pop_front();
    if (hung_up_ || queued() == 0) {
        forget_queue();
    } else if (out_head_ >= OutputRoom / 2) {
        // Erasing moves all the bytes behind, so it waits until 8192 have gone. With out_head_
        // 9000 of 12000, 3000 bytes move down and out_base_ grows by 9000, leaving handed()
        // unchanged.
        out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(out_head_));
        out_base_ += out_head_;
        out_head_ = 0;
    }
}

std::int64_t HostStream::waited_ms() const {
    if (!refused_since_ || queued() == 0) return 0;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 *refused_since_)
        .count();
}

void HostStream::forget_queue() {
    // The base steps over every byte in out_, sent or not, so stream positions never run
    // backwards.
    out_base_ += out_.size();
    out_.clear();
    out_head_ = 0;
    pieces_.clear();
}

// Compacts out_ in place to the bytes that must stay. With out_base_ 1000, out_head_ 10 and one
// protocol piece at 1015 to 1020, its five bytes move from index 15 to 0, its span becomes 1010 to
// 1015, and out_base_ becomes 1010.
void HostStream::drop_queued() {
    const std::uint64_t at = handed();
    std::deque<Span> staying;
    std::size_t kept = 0;  // out_ is rebuilt from its start with what stays
    const auto keep = [&](std::size_t from, std::size_t end, Piece kind) {
        // Pieces come oldest first, so from is never below kept and the forward copy cannot
        // overwrite bytes still to be read.
        if (from != kept) {
            std::copy(out_.begin() + static_cast<std::ptrdiff_t>(from),
                      out_.begin() + static_cast<std::ptrdiff_t>(end),
                      out_.begin() + static_cast<std::ptrdiff_t>(kept));
        }
        staying.push_back({at + kept, at + kept + (end - from), kind});
        kept += end - from;
    };
    std::size_t begun_end = out_head_;
    // flush removes pieces that are wholly taken, so a front piece starting before the host's
    // position is one it has only part of.
    if (!pieces_.empty() && pieces_.front().start < at) {
        begun_end = index_of(pieces_.front().end);
    } else {
        constexpr std::size_t MostContinuations = 3;
        // UTF-8 continuation bytes have the top bits 10. If the host took E2h of E2h 82h ACh, the
        // other two stay; three is the most a four-byte character can need.
        while (begun_end < out_.size() && begun_end - out_head_ < MostContinuations &&
               (out_[begun_end] & 0xC0) == 0x80) {
            ++begun_end;
        }
    }
    // Begun, it is the protocol's to finish: a second drop keeps it too.
    if (begun_end > out_head_) keep(out_head_, begun_end, Piece::Protocol);
    // Protocol pieces stay, but no byte twice (the start of one may be kept already).
    for (const Span& piece : pieces_) {
        const std::size_t from = std::max(index_of(piece.start), begun_end);
        const std::size_t end = index_of(piece.end);
        if (piece.kind == Piece::Protocol && piece.start >= at && end > from) {
            keep(from, end, Piece::Protocol);
        }
    }
    out_.resize(kept);
    out_head_ = 0;
    out_base_ = at;
    pieces_ = std::move(staying);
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
    // A number of its own lets this watch be added and removed apart from the input's, even when
    // one socket serves both ways.
    output_watch_ = fcntl(out_fd_, F_DUPFD_CLOEXEC, 0);
    add_output_wake_source(output_watch_);
}

void HostStream::flush_waiting(int ms) {
    // One deadline covers all passes: with ms 200 and 150 already spent, the next poll waits at
    // most 50.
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

// Does nothing unless the output is a socket. Queued bytes are lost here, so any that matter must
// be flushed first.
void HostStream::hang_up() {
    if (socket_) {
        shutdown(out_fd_, SHUT_RDWR);
        if (in_socket_ && in_fd_ != out_fd_) shutdown(in_fd_, SHUT_RDWR);
        hung_up_ = true;
        forget_queue();
    }
}

}  // namespace pc
