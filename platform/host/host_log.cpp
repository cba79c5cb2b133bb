// Standard error and syslog for the sysop on the host.
#include "platform/host/host_log.h"

#include <errno.h>  // program_invocation_short_name
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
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

// The console's terminal: a line there would land in the middle of the screen the PC draws.
// The console holds /dev/tty; TIOCGDEV names the terminal behind it.
bool is_console_terminal(const struct stat& file) {
    const int console = host_terminal_fd();
    if (console < 0 || !S_ISCHR(file.st_mode)) return false;
    unsigned int device = 0;
    if (ioctl(console, TIOCGDEV, &device) == 0) return file.st_rdev == device;
    struct stat own {};
    return fstat(console, &own) == 0 && own.st_rdev == file.st_rdev;
}

// Where a line for standard error goes: nowhere when standard error is closed or the
// caller's line (the caller would read it); kept for later when it is the console's
// terminal.
enum class StandardError : std::uint8_t { Shut, Free, Console };

StandardError standard_error_place() {
    struct stat file {};
    if (fstat(STDERR_FILENO, &file) != 0 || is_caller_line(file)) return StandardError::Shut;
    return is_console_terminal(file) ? StandardError::Console : StandardError::Free;
}

// Every byte, or as many as a broken or closed standard error takes. Plain calls only: a
// signal handler runs it too.
bool write_all(const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = write(STDERR_FILENO, bytes + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// A reader that has gone must not kill the program: SIGPIPE is held back for the write, and
// one it raised is taken before it is let through again.
void write_standard_error(const std::string& line) {
    sigset_t broken_pipe, before;
    sigemptyset(&broken_pipe);
    sigaddset(&broken_pipe, SIGPIPE);
    sigprocmask(SIG_BLOCK, &broken_pipe, &before);
    errno = 0;
    const bool broke = !write_all(line.data(), line.size()) && errno == EPIPE;
    if (broke && sigismember(&before, SIGPIPE) == 0) {
        const timespec at_once{};
        sigtimedwait(&broken_pipe, nullptr, &at_once);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// The lines of the run while standard error is the console's terminal, where they would
// break the screen: the first ones, and a count of the rest, for when the terminal is given
// back. Plain statics, so that a signal handler can write them out.
constexpr int KeptMost = 40;
constexpr std::size_t KeptBytes = 16384;
std::array<char, KeptBytes> kept;
volatile std::sig_atomic_t kept_size = 0;
volatile std::sig_atomic_t kept_lines = 0;
volatile std::sig_atomic_t not_kept = 0;

void keep(const std::string& line) {
    const auto size = static_cast<std::size_t>(kept_size);
    // Once one is left out, so are the later ones: what is written out comes in order.
    if (not_kept > 0 || kept_lines == KeptMost || line.size() > KeptBytes - size) {
        not_kept = not_kept + 1;
        return;
    }
    std::memcpy(kept.data() + size, line.data(), line.size());
    kept_size = static_cast<std::sig_atomic_t>(size + line.size());
    kept_lines = kept_lines + 1;
}

void put_line(const std::string& line) {
    switch (standard_error_place()) {
        case StandardError::Free:
            write_standard_error(line);
            break;
        case StandardError::Console:
            keep(line);
            break;
        case StandardError::Shut:
            break;
    }
}

// "NAME: N more lines not shown ..." without the formatting calls a signal handler may not
// make.
void put_not_kept_count(int count) {
    std::array<char, 24> digits{};
    std::size_t length = 0;
    for (; count > 0; count /= 10) digits[length++] = static_cast<char>('0' + count % 10);
    const std::string_view name = program_name;
    write_all(name.data(), name.size());
    write_all(": ", 2);
    while (length > 0) write_all(&digits[--length], 1);
    constexpr std::string_view Rest = " more lines not shown (PC_SYSLOG=1 keeps every line)\n";
    write_all(Rest.data(), Rest.size());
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
    put_line(program_name + ": " + line + "\n");
    write_syslog(level, line);
}

void host_line(std::string_view line) {
    put_line(std::string(line) + "\n");
}

const std::string& host_log_name() {
    return program_name;
}

void put_kept_host_lines() {
    // Taken before they are written: a signal handler that comes meanwhile writes none twice.
    const auto size = static_cast<std::size_t>(kept_size);
    const int rest = not_kept;
    kept_size = 0;
    kept_lines = 0;
    not_kept = 0;
    write_all(kept.data(), size);
    if (rest > 0) put_not_kept_count(rest);
}

}  // namespace pc
