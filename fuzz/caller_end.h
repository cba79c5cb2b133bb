#pragma once
// The caller's end of a line for the line targets: a connected socket pair whose other end
// a line backend reads (fd:N, telnet:N), and the caller's bytes cut into the pieces in which
// the host delivers them. Nothing here waits: a piece sent is reported to the PC at once.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/multitasker.h"

class CallerSocket {
  public:
    CallerSocket() {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_) != 0)
            ends_[0] = ends_[1] = -1;
    }
    ~CallerSocket() {
        for (int fd : ends_) {
            if (fd >= 0) close(fd);
        }
    }
    CallerSocket(const CallerSocket&) = delete;
    CallerSocket& operator=(const CallerSocket&) = delete;

    bool connected() const { return ends_[0] >= 0; }
    // The descriptor the line is wired to.
    int door() const { return ends_[1]; }

    // The bytes, then a given-up slice: the host has reported them, so it ends at once and the
    // line reads them at the next look.
    void send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t put = write(ends_[0], bytes.data(), bytes.size());
            if (put <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(put));
        }
        pc::intfe_give_up_slice();
    }
    // The caller is done: the door reads the end of input (a hang-up) after the last byte.
    void hang_up() const {
        shutdown(ends_[0], SHUT_WR);
        pc::intfe_give_up_slice();
    }
    // What the door has sent so far, without waiting.
    std::string received() const {
        std::string got;
        char chunk[4096];
        for (;;) {
            const ssize_t n = recv(ends_[0], chunk, sizeof chunk, MSG_DONTWAIT);
            if (n <= 0) return got;
            got.append(chunk, static_cast<std::size_t>(n));
        }
    }

  private:
    int ends_[2];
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
