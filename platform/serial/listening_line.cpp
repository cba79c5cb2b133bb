// fd:N or telnet:N on a listening socket, as a service manager hands one over (systemd's
// Accept=no): the line waits for its call, answers the first caller, and gives the
// listening socket up.
#include "platform/serial/listening_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/machine/multitasker.h"
#include "platform/serial/stream_line.h"
#include "platform/serial/telnet_line.h"

namespace pc {

namespace {

// One connection, if one is waiting. The listening socket is shared with whoever handed it
// over, so it is made non-blocking only for the moment of the accept: a caller another
// process took first must not hold this program.
int accept_waiting(int listener) {
    pollfd ready{listener, POLLIN, 0};
    if (poll(&ready, 1, 0) != 1 || (ready.revents & POLLIN) == 0) return -1;
    const int flags = fcntl(listener, F_GETFL);
    const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
    if (blocking) fcntl(listener, F_SETFL, flags | O_NONBLOCK);
    int fd;
    do {
        fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    } while (fd < 0 && (errno == EINTR || errno == ECONNABORTED));
    if (blocking) fcntl(listener, F_SETFL, flags);
    return fd;
}

class ListeningLine final : public SerialLine {
  public:
    ListeningLine(int listener, bool telnet) : listener_(listener), telnet_(telnet) {
        add_input_source(listener_, &reported_);
    }
    ~ListeningLine() override {
        call_.reset();  // before the connection it runs on goes
        if (connection_ >= 0) close(connection_);
        stop_listening();
    }
    ListeningLine(const ListeningLine&) = delete;
    ListeningLine& operator=(const ListeningLine&) = delete;

    // Until a caller comes, output goes nowhere, as on a modem without carrier.
    bool send(std::uint8_t byte) override { return !call_ || call_->send(byte); }
    void flush(bool worth_it_only) override {
        if (call_) call_->flush(worth_it_only);
    }
    void drop_output() override {
        if (call_) call_->drop_output();
    }
    void hold_output(bool held) override {
        if (call_) call_->hold_output(held);
    }
    LineProgress progress() const override { return call_ ? call_->progress() : LineProgress{}; }
    void collect() override {
        if (!call_) answer();
        if (call_) call_->collect();
    }
    std::optional<LineByte> receive() override { return call_ ? call_->receive() : std::nullopt; }
    bool backed_up() const override { return call_ && call_->backed_up(); }
    bool carrier() override { return call_ && call_->carrier(); }
    bool cts() override { return !call_ || call_->cts(); }
    void set_dtr(bool up) override {
        if (call_) call_->set_dtr(up);
    }
    void set_rts(bool up) override {
        if (call_) call_->set_rts(up);
    }
    void give_back(std::optional<std::uint8_t> held) override {
        if (call_) call_->give_back(held);
    }
    bool moves_with_host() const override { return true; }
    LineStatus status() const override {
        return {call_ ? LineState::Plugged : LineState::AwaitingCall, {}};
    }

  private:
    void answer() {
        if (!reported_) return;
        reported_ = false;
        const int fd = accept_waiting(listener_);
        if (fd < 0) return;
        stop_listening();
        connection_ = fd;
        call_ = telnet_ ? make_telnet_line(fd) : make_stream_line(fd, fd);
    }
    void stop_listening() {
        if (listener_ < 0) return;
        remove_wake_source(listener_);
        close(listener_);
        listener_ = -1;
    }

    int listener_;
    bool telnet_;
    bool reported_ = true;  // a caller may be waiting already
    int connection_ = -1;
    std::unique_ptr<SerialLine> call_;
};

}  // namespace

bool is_listening_socket(int fd) {
    int listening = 0;
    socklen_t size = sizeof listening;
    return getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening != 0;
}

std::unique_ptr<SerialLine> make_listening_line(int fd, bool telnet) {
    return std::make_unique<ListeningLine>(fd, telnet);
}

}  // namespace pc
