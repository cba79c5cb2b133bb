#include "platform/dos/program_exec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/host_terminal_lending.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"
#include "platform/serial/serial_ports.h"

namespace pc {
namespace {

bool is_dos_name(std::string_view name) {
    return (name.size() >= 2 && name[1] == ':') || name.find('\\') != std::string_view::npos;
}

std::optional<std::string> host_program(std::string_view program) {
    std::string path(program);
    if (is_dos_name(program)) {
        const HostPath where = resolve_dos_name(program);
        if (where.error != 0 || where.device != DosDevice::None) return std::nullopt;
        path = where.path;
    }
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        access(path.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    return path;
}

std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
        std::size_t end = line.find_first_of(" \t", at);
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// In the child: the terminal (or the null device) on the standard handles, nothing else of
// ours left open once the program runs, and signals handled the default way. A failed
// exec is told to the parent through the report pipe.
[[noreturn]] void run_child(const std::string& path, const std::vector<std::string>& words,
                            int terminal, int report) {
    const int handles = terminal >= 0 ? terminal : open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(handles, fd);
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    const int error = errno;
    ssize_t ignored = write(report, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

// Ctrl-C and Ctrl-\ typed in the child reach us too (one process group): while we wait
// they are the child's alone.
class SignalsIgnored {
  public:
    SignalsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &old_int_);
        sigaction(SIGQUIT, &ignore, &old_quit_);
    }
    ~SignalsIgnored() {
        sigaction(SIGINT, &old_int_, nullptr);
        sigaction(SIGQUIT, &old_quit_, nullptr);
    }
    SignalsIgnored(const SignalsIgnored&) = delete;
    SignalsIgnored& operator=(const SignalsIgnored&) = delete;

  private:
    struct sigaction old_int_ {};
    struct sigaction old_quit_ {};
};

}  // namespace

std::uint16_t dos_exec(std::string_view program, std::string_view command_line) {
    const std::optional<std::string> path = host_program(program);
    if (!path) return dos_error::FileNotFound;
    const std::vector<std::string> words = words_of(command_line);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return dos_error::NotEnoughMemory;

    SignalsIgnored quiet;
    flush_serial_ports(false);  // the caller sees what came before while the program runs
    const int terminal = host_terminal_fd();
    suspend_host_terminal();
    const pid_t child = fork();
    if (child == 0) run_child(*path, words, terminal, report[1]);
    close(report[1]);
    bool exec_failed = false;
    if (child > 0) {
        int error = 0;
        ssize_t n;
        while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        exec_failed = n == static_cast<ssize_t>(sizeof error);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(report[0]);
    resume_host_terminal();
    if (child < 0) return dos_error::NotEnoughMemory;
    return exec_failed ? dos_error::FileNotFound : 0;
}

}  // namespace pc
