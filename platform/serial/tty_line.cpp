// tty:PATH: a host serial device with a modem on it. Raw bytes with the host's speed and
// format; carrier and CTS come from the modem-control lines and DTR and RTS go to them.
// CLOCAL keeps a carrier drop from hanging the door up, and HUPCL stays off, so neither
// closing the device nor the program's end drops DTR under the caller.
#include "platform/serial/tty_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/machine/clock.h"
#include "platform/serial/stream_line.h"

namespace pc {

namespace {

class TtyLine final : public StreamLine {
  public:
    TtyLine(int fd, const termios& found)
        : StreamLine(fd, fd), fd_(fd), found_(found), has_modem_lines_(modem_lines() >= 0) {
        termios raw = found;
        raw.c_iflag &= static_cast<tcflag_t>(
            ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY));
        raw.c_oflag &= static_cast<tcflag_t>(~OPOST);
        raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
        raw.c_cflag |= CLOCAL | CREAD;
        raw.c_cflag &= static_cast<tcflag_t>(~HUPCL);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(fd_, TCSANOW, &raw);
    }
    ~TtyLine() override {
        termios given_back = found_;
        given_back.c_cflag &= static_cast<tcflag_t>(~HUPCL);
        tcsetattr(fd_, TCSADRAIN, &given_back);
        set_line(TIOCM_DTR, true);
        close(fd_);
    }
    TtyLine(const TtyLine&) = delete;
    TtyLine& operator=(const TtyLine&) = delete;

    // The serial port delivers bytes at its own speed.
    bool backed_up() const override { return false; }
    // A modem's carrier and CTS change with no word from the host (CLOCAL): only a device
    // without those lines moves with the host alone.
    bool moves_with_host() const override { return !has_modem_lines_; }
    // A device without modem-control lines (a pseudo-terminal) has carrier until it hangs up.
    bool carrier() override {
        const int lines = modem_lines();
        return lines < 0 ? StreamLine::carrier() : (lines & TIOCM_CAR) != 0;
    }
    bool cts() override {
        const int lines = modem_lines();
        return lines < 0 || (lines & TIOCM_CTS) != 0;
    }
    void set_dtr(bool up) override {
        if (!up) stream_.flush();
        set_line(TIOCM_DTR, up);
    }
    void set_rts(bool up) override { set_line(TIOCM_RTS, up); }

  private:
    // Sampled once per host tick: the UART asks at every interrupt window.
    int modem_lines() {
        const std::int64_t now = host_coarse_ms();
        if (now != sampled_at_) {
            sampled_at_ = now;
            int lines = 0;
            lines_ = ioctl(fd_, TIOCMGET, &lines) == 0 ? lines : -1;
        }
        return lines_;
    }
    void set_line(int line, bool up) {
        ioctl(fd_, up ? TIOCMBIS : TIOCMBIC, &line);
        sampled_at_ = -1;  // the lines are read afresh after a change
    }

    int fd_;
    termios found_;
    std::int64_t sampled_at_ = -1;
    int lines_ = -1;
    bool has_modem_lines_;
};

}  // namespace

std::unique_ptr<SerialLine> make_tty_line(const std::string& path, std::string& why, int& error) {
    error = 0;
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        why = "cannot be opened";
        return nullptr;
    }
    termios found{};
    if (!isatty(fd) || tcgetattr(fd, &found) != 0) {
        close(fd);
        why = "is not a terminal";
        return nullptr;
    }
    return std::make_unique<TtyLine>(fd, found);
}

}  // namespace pc
