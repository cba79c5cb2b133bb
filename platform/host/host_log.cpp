// Standard error and syslog for the sysop on the host.
#include "platform/host/host_log.h"

#include <errno.h>  // program_invocation_short_name
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <ctime>
#include <optional>
#include <string>

#include "platform/console/cp437.h"
#include "platform/console/host_terminal_lending.h"
#include "platform/host/environment.h"
#include "platform/serial/serial_lines.h"

namespace pc {

namespace {

std::string program_name = program_invocation_short_name;

// The console's terminal: a line there would land in the middle of the screen the PC draws,
// which shows the text already. The console holds /dev/tty; TIOCGDEV names the terminal
// behind it.
bool is_console_terminal(const struct stat& file) {
    const int console = host_terminal_fd();
    if (console < 0 || !S_ISCHR(file.st_mode)) return false;
    unsigned int device = 0;
    if (ioctl(console, TIOCGDEV, &device) == 0) return file.st_rdev == device;
    struct stat own {};
    return fstat(console, &own) == 0 && own.st_rdev == file.st_rdev;
}

// Standard error reaches the sysop unless it is closed, the caller's line (the caller would
// read it) or the console's terminal.
bool standard_error_free() {
    struct stat file {};
    if (fstat(STDERR_FILENO, &file) != 0) return false;
    return !is_console_terminal(file) && !is_caller_line(file);
}

// A reader that has gone must not kill the program: SIGPIPE is held back for the write, and
// one it raised is taken before it is let through again.
void write_standard_error(const std::string& line) {
    sigset_t broken_pipe, before;
    sigemptyset(&broken_pipe);
    sigaddset(&broken_pipe, SIGPIPE);
    sigprocmask(SIG_BLOCK, &broken_pipe, &before);
    std::size_t done = 0;
    bool broke = false;
    while (done < line.size()) {
        const ssize_t put = write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            broke = put < 0 && errno == EPIPE;
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    if (broke && sigismember(&before, SIGPIPE) == 0) {
        const timespec at_once{};
        sigtimedwait(&broken_pipe, nullptr, &at_once);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void write_syslog(HostLogLevel level, const std::string& line) {
    const std::optional<std::string> wanted = get_env("PC_SYSLOG");
    if (!wanted || *wanted != "1") return;
    static bool opened = false;
    if (!opened) openlog(program_name.c_str(), LOG_PID, LOG_USER);
    opened = true;
    syslog(level == HostLogLevel::Error ? LOG_ERR : LOG_WARNING, "%s", line.c_str());
}

bool is_control(std::uint8_t byte) {
    return byte < 32 || byte == 127;
}

}  // namespace

void set_host_log_name(std::string_view name) {
    program_name = name;
}

std::string host_log_line(std::string_view text, std::string_view detail) {
    std::string line;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (is_control(byte) || (line.empty() && c == ' ')) continue;
        if (byte < 128) {
            line += c;
        } else {
            line += cp437_to_utf8(byte);
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (detail.empty()) return line;
    line += " (";
    for (const char c : detail) line += is_control(static_cast<std::uint8_t>(c)) ? '?' : c;
    line += ')';
    return line;
}

void host_log(HostLogLevel level, std::string_view text, std::string_view detail) {
    const std::string line = host_log_line(text, detail);
    if (standard_error_free()) write_standard_error(program_name + ": " + line + "\n");
    write_syslog(level, line);
}

}  // namespace pc
