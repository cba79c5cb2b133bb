#pragma once
// The caller's end of a line for the line targets, wired as the board wires one: a
// connected socket pair (fd:N, telnet:N) or a pipe each way (stdio), whose other ends a
// line backend reads and writes; and the caller's bytes cut into the pieces in which the
// host delivers them. Nothing here waits: a piece sent is reported to the PC at once.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/multitasker.h"

class CallerEnd {
  public:
    enum class Wiring { Socket, Pipes };

    explicit CallerEnd(Wiring wiring) : socket_(wiring == Wiring::Socket) {
        int one[2] = {-1, -1};
        if (socket_) {
            if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, one) != 0) return;
            writes_ = reads_ = one[0];
            door_in_ = door_out_ = one[1];
            return;
        }
        int other[2] = {-1, -1};
        if (pipe2(one, O_CLOEXEC) != 0) return;
        if (pipe2(other, O_CLOEXEC) != 0) {
            close(one[0]);
            close(one[1]);
            return;
        }
        door_in_ = one[0];
        writes_ = one[1];
        reads_ = other[0];
        door_out_ = other[1];
        fcntl(reads_, F_SETFL, O_NONBLOCK);  // the door's own ends stay as the board leaves them
    }
    ~CallerEnd() {
        if (!socket_) close_end(writes_);
        close_end(reads_);
        if (!socket_) close_end(door_out_);
        close_end(door_in_);
    }
    CallerEnd(const CallerEnd&) = delete;
    CallerEnd& operator=(const CallerEnd&) = delete;

    bool connected() const { return door_in_ >= 0; }
    // The descriptors the line is wired to.
    int door_in() const { return door_in_; }
    int door_out() const { return door_out_; }

    // The bytes, then a given-up slice: the host has reported them, so it ends at once and the
    // line reads them at the next look.
    void send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t put = write(writes_, bytes.data(), bytes.size());
            if (put <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(put));
        }
        pc::intfe_give_up_slice();
    }
    // The caller is done: the door reads the end of input (a hang-up) after the last byte.
    void hang_up() {
        if (socket_) {
            shutdown(writes_, SHUT_WR);
        } else {
            close_end(writes_);
        }
        pc::intfe_give_up_slice();
    }
    // What the door has sent so far, without waiting.
    std::string received() const {
        std::string got;
        char chunk[4096];
        for (;;) {
            const ssize_t n = socket_ ? recv(reads_, chunk, sizeof chunk, MSG_DONTWAIT)
                                      : read(reads_, chunk, sizeof chunk);
            if (n <= 0) return got;
            got.append(chunk, static_cast<std::size_t>(n));
        }
    }

  private:
    static void close_end(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }

    bool socket_;
    int writes_ = -1;  // the caller's
    int reads_ = -1;
    int door_in_ = -1;
    int door_out_ = -1;
};

// The caller's bytes in pieces: whole when seed % 64 is 0, otherwise pieces of 1 to that
// many bytes drawn from a small generator seeded by seed, so that each input tries one split.
class Pieces {
  public:
    Pieces(std::string_view bytes, std::uint8_t seed)
        : rest_(bytes), longest_(seed % 64u), state_(seed) {}

    bool done() const { return rest_.empty(); }
    std::string_view next() {
        const std::size_t wanted = longest_ == 0 ? rest_.size() : 1 + draw() % longest_;
        const std::string_view piece = rest_.substr(0, std::min(wanted, rest_.size()));
        rest_.remove_prefix(piece.size());
        return piece;
    }

  private:
    std::uint32_t draw() {
        state_ = state_ * 1103515245u + 12345u;
        return state_ >> 16;
    }

    std::string_view rest_;
    std::uint32_t longest_;
    std::uint32_t state_;
};
