// PC_COM1 .. PC_COM3: which line each UART has on its far side.
#include "platform/serial/serial_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string>

#include "platform/dos/console_device.h"
#include "platform/host/environment.h"
#include "platform/host/host_log.h"
#include "platform/serial/listening_line.h"
#include "platform/serial/stream_line.h"
#include "platform/serial/telnet_line.h"
#include "platform/serial/tty_line.h"
#include "platform/serial/utf8_line.h"

namespace pc {

namespace {

// Turns the text of PC_COM1 to PC_COM3 into the line behind each UART. wire_serial_line() reads
// the variable, parse_wiring() splits it into a Wiring, and line_of() builds the backend or leaves
// a reason, which miswired() reports. A failed wiring still yields a line, an UnpluggedLine
// carrying the status, so the UART has something to talk to. is_caller_line() parses the same
// variables afresh and only compares file status, without building a line.
class UnpluggedLine final : public SerialLine {
  public:
    explicit UnpluggedLine(LineStatus status) : status_(std::move(status)) {}
    bool send(std::uint8_t) override { return true; }
    std::optional<LineByte> receive() override { return std::nullopt; }
    bool carrier() override { return false; }
    bool cts() override { return true; }
    void set_dtr(bool) override {}
    void set_rts(bool) override {}
    LineStatus status() const override { return status_; }
    // Nothing here ever changes, so an empty port does not keep serial_lines_move_with_host() from
    // being true.
    bool moves_with_host() const override { return true; }

  private:
    LineStatus status_;
};

// A PC_COMn value taken apart.
struct Wiring {
    enum class Kind : std::uint8_t { Stdio, Tty, Fd, Telnet, Unknown };
    Kind kind = Kind::Unknown;
    // A view into the text given to parse_wiring(): that string must outlive the Wiring.
    std::string_view rest;  // the path of tty:, the number of fd: and telnet:
    std::optional<int> fd;  // fd: and telnet: naming an open descriptor
    bool utf8 = false;      // ",utf8" after the value: the caller's terminal speaks UTF-8
};

constexpr std::string_view Utf8Suffix = ",utf8";

// The whole text must be one number: "7x" stops before the end, an empty text does not parse, and
// "-1" parses but is below zero. F_GETFD then fails for a number with no open descriptor behind
// it.
std::optional<int> open_fd(std::string_view digits) {
    int fd = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (error != std::errc() || end != digits.data() + digits.size() || fd < 0) {
        return std::nullopt;
    }
    if (fcntl(fd, F_GETFD) < 0) return std::nullopt;
    return fd;
}

Wiring parse_wiring(std::string_view value) {
    Wiring wiring;
    // Taken off first, so that the forms below see the bare value: "telnet:5,utf8" becomes
    // "telnet:5", and rest is then "5".
    if (value.ends_with(Utf8Suffix)) {
        wiring.utf8 = true;
        value.remove_suffix(Utf8Suffix.size());
    }
    if (value == "stdio") {
        wiring.kind = Wiring::Kind::Stdio;
    } else if (value.starts_with("tty:")) {
        wiring.kind = Wiring::Kind::Tty;
        wiring.rest = value.substr(4);
    } else if (value.starts_with("fd:") || value.starts_with("telnet:")) {
        wiring.kind = value.starts_with("fd:") ? Wiring::Kind::Fd : Wiring::Kind::Telnet;
        wiring.rest = value.substr(value.find(':') + 1);
        wiring.fd = open_fd(wiring.rest);
    }
    return wiring;
}

std::unique_ptr<SerialLine> on_descriptor(int fd, bool telnet) {
    // Asked first, because a listening socket carries no bytes of its own for a stream or telnet
    // line to move.
    if (is_listening_socket(fd)) return make_listening_line(fd, telnet);
    return telnet ? make_telnet_line(fd) : make_stream_line(fd, fd);
}

// The note goes on the console and to the host's log: the port has nothing plugged in.
std::unique_ptr<SerialLine> miswired(const std::string& variable, const std::string& value,
                                     const std::string& why, const std::string& detail) {
    const std::string note =
        variable + "=" + value + ": " + why + "; the port has nothing plugged in";
    // Only the console needs the line end; the log and the status keep the bare note.
    const std::string line = note + "\r\n";
    console_device().write(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
    host_log(HostLogLevel::Warning, note, detail);
    return std::make_unique<UnpluggedLine>(LineStatus{LineState::Miswired, note});
}

// Two device nodes can stand for one terminal under different inodes, so character devices are
// compared by the device they name (st_rdev). Anything else is the same file when both file system
// and inode match.
bool same_file(const struct stat& a, const struct stat& b) {
    if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode)) return a.st_rdev == b.st_rdev;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool is_descriptor(int fd, const struct stat& file) {
    struct stat found {};
    // A descriptor that is not open fails fstat and simply matches nothing.
    return fstat(fd, &found) == 0 && same_file(found, file);
}

// The line a wiring names, or nothing with the reason in why (and the host's in detail).
std::unique_ptr<SerialLine> line_of(const Wiring& wiring, std::string& why, std::string& detail) {
    switch (wiring.kind) {
        case Wiring::Kind::Stdio:
            return make_stream_line(STDIN_FILENO, STDOUT_FILENO);
        case Wiring::Kind::Tty: {
            const std::string path(wiring.rest);
            int error = 0;
            if (auto line = make_tty_line(path, why, error)) return line;
            // make_tty_line() leaves a phrase without its subject in why. An error still 0 leaves
            // detail empty.
            why = "the path " + why;
            if (error != 0) detail = path + ": " + std::strerror(error);
            break;
        }
        case Wiring::Kind::Fd:
        case Wiring::Kind::Telnet:
            if (wiring.fd) return on_descriptor(*wiring.fd, wiring.kind == Wiring::Kind::Telnet);
            // Reached for a malformed number as well as for a closed descriptor, since open_fd()
            // answers both with nothing.
            why = "no open file descriptor " + std::string(wiring.rest);
            break;
        case Wiring::Kind::Unknown:
            why = "not one of tty:PATH, fd:N, telnet:N, stdio";
            break;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<SerialLine> make_unplugged_line() {
    return std::make_unique<UnpluggedLine>(LineStatus{LineState::Unplugged, {}});
}

std::unique_ptr<SerialLine> wire_serial_line(int com) {
    const std::string variable = "PC_COM" + std::to_string(com);
    const std::optional<std::string> setting = get_env(variable);
    // An unset variable is an ordinary choice, so it gets no note.
    if (!setting) return make_unplugged_line();
    // The Wiring points into setting, which therefore stays alive until the line is built.
    const Wiring wiring = parse_wiring(*setting);
    std::string why;
    std::string detail;
    auto line = line_of(wiring, why, detail);
    if (!line) return miswired(variable, *setting, why, detail);
    // The decoder wraps the finished line, so the suffix works with every form, a listening socket
    // included.
    return wiring.utf8 ? make_utf8_line(std::move(line)) : std::move(line);
}

// Goes by the environment rather than the chips, so a port counts even before its first use.
bool is_caller_line(const struct stat& file) {
    for (int com = 1; com <= 3; ++com) {
        const std::optional<std::string> setting = get_env("PC_COM" + std::to_string(com));
        if (!setting) continue;
        const Wiring wiring = parse_wiring(*setting);
        struct stat device {};
        switch (wiring.kind) {
            case Wiring::Kind::Stdio:
                if (is_descriptor(STDIN_FILENO, file) || is_descriptor(STDOUT_FILENO, file))
                    return true;
                break;
            case Wiring::Kind::Tty:
                // Looks the path up without opening it, so asking does not disturb the device; a
                // path that cannot be found is no match.
                if (stat(std::string(wiring.rest).c_str(), &device) == 0 && same_file(device, file))
                    return true;
                break;
            case Wiring::Kind::Fd:
            case Wiring::Kind::Telnet:
                if (wiring.fd && is_descriptor(*wiring.fd, file)) return true;
                break;
            case Wiring::Kind::Unknown:
                break;
        }
    }
    return false;
}

}  // namespace pc
