// PC_COM1 .. PC_COM3: which line each UART has on its far side.
#include "platform/serial_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <string>

#include "platform/dos_files.h"
#include "platform/environment.h"
#include "platform/stream_line.h"

namespace pc {

namespace {

// Bytes sent are accepted and dropped and CTS stays up, so a program that transmits here never
// stalls; with carrier down it sees no caller.
class UnpluggedLine final : public SerialLine {
  public:
    bool send(std::uint8_t) override { return true; }
    std::optional<LineByte> receive() override { return std::nullopt; }
    bool carrier() override { return false; }
    bool cts() override { return true; }
    void set_dtr(bool) override {}
    void set_rts(bool) override {}
};

// The whole text must be one non-negative decimal number: "7" gives 7, while "7x" stops the parse
// before its end and is refused, as are "", "-1" and a number too large for an int.
std::optional<int> open_fd(std::string_view digits) {
    int fd = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (error != std::errc() || end != digits.data() + digits.size() || fd < 0) {
        return std::nullopt;
    }
    // Reading the descriptor's flags changes nothing and fails if the number is not open in this
    // process.
    if (fcntl(fd, F_GETFD) < 0) return std::nullopt;
    return fd;
}

void report(const std::string& variable, const std::string& value, const std::string& why) {
    const std::string line =
        variable + "=" + value + ": " + why + "; the port has nothing plugged in\r\n";
    console_device().write(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
}

}  // namespace

std::unique_ptr<SerialLine> make_unplugged_line() {
    return std::make_unique<UnpluggedLine>();
}

// An unset variable leaves the port unplugged silently; a setting that cannot be used is reported
// on the console first.
std::unique_ptr<SerialLine> wire_serial_line(int com) {
    const std::string variable = "PC_COM" + std::to_string(com);
    const std::optional<std::string> setting = get_env(variable);
    if (!setting) return make_unplugged_line();
    const std::string_view value = *setting;
    std::string why;
    if (value == "stdio") return make_stream_line(STDIN_FILENO, STDOUT_FILENO);
    if (value.starts_with("tty:")) {
        if (auto line = make_tty_line(std::string(value.substr(4)), why)) return line;
        why = "the path " + why;
    } else if (value.starts_with("fd:") || value.starts_with("telnet:")) {
        // One cut serves both prefixes: the colon is at 2 in "fd:7" and at 6 in "telnet:7", and
        // both leave "7".
        const std::string_view number = value.substr(value.find(':') + 1);
        if (const auto fd = open_fd(number)) {
            return value.starts_with("fd:") ? make_stream_line(*fd, *fd) : make_telnet_line(*fd);
        }
        why = "no open file descriptor " + std::string(number);
    } else {
        why = "not one of tty:PATH, fd:N, telnet:N, stdio";
    }
    // Only the failed branches get here, each with its reason in why.
    report(variable, *setting, why);
    return make_unplugged_line();
}

}  // namespace pc
