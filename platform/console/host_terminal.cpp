// Taking the host terminal over and giving it back at the program's end.
#include "platform/console/host_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/console/host_terminal_drawing.h"
#include "platform/console/host_terminal_state.h"
#include "platform/console/terminal_glyphs.h"
#include "platform/console/terminal_type.h"
#include "platform/host/environment.h"
#include "platform/host/host_log.h"
#include "platform/host/host_signals.h"
#include "platform/machine/multitasker.h"

namespace pc::term {

volatile std::sig_atomic_t taken_over = 0;
int terminal_fd = -1;
struct termios normal_mode;
std::array<char, 256> leave_sequence{};
std::size_t leave_length = 0;
int resize_pipe[2] = {-1, -1};
bool suspended = false;
std::array<Cell, MostRows * ScreenColumns> shown;
volatile std::sig_atomic_t shown_rows = 0;
volatile std::sig_atomic_t shown_columns = 0;

Terminal& terminal() {
    static Terminal t;
    return t;
}

TerminalSize size_of(int fd) {
    struct winsize ws {};
    TerminalSize size{DefaultScreenRows, ScreenColumns};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        size = {ws.ws_row, ws.ws_col};
    }
    return size;
}

}  // namespace pc::term

namespace pc {

using namespace term;  // the state the host terminal's sources share

namespace {

void install_handlers() {
    on_sudden_end(give_back_now);
    install_ending_signals();
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_resize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
}

void append_capability(const char* name) {
    char* text = tigetstr(name);
    // terminfo's own mark for "not a string capability"
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
    std::size_t n = std::strlen(text);
    if (leave_length + n > leave_sequence.size()) return;
    std::memcpy(leave_sequence.data() + leave_length, text, n);
    leave_length += n;
}

// Keys without echo or line editing; Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-\ and Ctrl-Z become
// keys (Ctrl-C then acts as the break key).
void set_key_mode() {
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    struct termios mode;
    if (tcgetattr(terminal_fd, &mode) == 0) {
        mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
        mode.c_cc[VINTR] = _POSIX_VDISABLE;
        mode.c_cc[VQUIT] = _POSIX_VDISABLE;
        mode.c_cc[VSUSP] = _POSIX_VDISABLE;
        mode.c_cc[VLNEXT] = _POSIX_VDISABLE;
        tcsetattr(terminal_fd, TCSANOW, &mode);
    }
    def_prog_mode();
}

bool console_wanted() {
    auto setting = get_env("PC_CONSOLE");
    return !(setting && *setting == "none");
}

}  // namespace

std::optional<TerminalSize> host_terminal_size() {
    if (taken_over) return size_of(terminal_fd);
    if (!console_wanted()) return std::nullopt;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    TerminalSize size = size_of(fd);
    close(fd);
    return size;
}

void start_host_terminal() {
    if (taken_over || !console_wanted()) return;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    if (tcgetattr(fd, &normal_mode) != 0 || pipe2(resize_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        close(fd);
        return;
    }
    Terminal& t = terminal();
    t.file = fdopen(fd, "r+");
    std::setlocale(LC_CTYPE, "");
    choose_terminal_glyphs();  // look-alikes for what the locale's character set lacks
    t.typing.choose();
    terminal_fd = fd;
    t.screen = t.file && terminal_type_known(fd) ? newterm(nullptr, t.file, t.file) : nullptr;
    if (t.screen == nullptr) {  // no usable terminal type: keep the screen in memory
        if (t.file) {
            fclose(t.file);
        } else {
            close(fd);
        }
        t.file = nullptr;
        close(resize_pipe[0]);
        close(resize_pipe[1]);
        resize_pipe[0] = resize_pipe[1] = -1;
        terminal_fd = -1;
        // Told once the terminal is let go, so that the line may go to it.
        const char* type = std::getenv("TERM");
        host_log(HostLogLevel::Warning, std::string("console: terminal type \"") +
                                            (type ? type : "") +
                                            "\" is unknown; the screen is not shown");
        return;
    }
    install_handlers();  // ours, in place of the ones the library set up
    set_key_mode();
    if (has_colors()) start_color();
    leave_length = 0;
    append_capability("sgr0");
    append_capability("cnorm");
    append_capability("rmcup");
    add_wake_source(fd);
    add_wake_source(resize_pipe[0]);
    taken_over = 1;
    static bool registered = false;
    if (!registered) std::atexit(stop_host_terminal);
    registered = true;
    t.shown_valid = false;
    host_terminal_render();
}

bool host_terminal_active() {
    return taken_over != 0;
}

std::optional<int> host_terminal_rows() {
    if (!taken_over) return std::nullopt;
    return std::min(LINES, MostScreenRows);
}

void stop_host_terminal() {
    if (!taken_over) return;
    host_terminal_render();
    endwin();
    taken_over = 0;
    tcsetattr(terminal_fd, TCSANOW, &normal_mode);
    leave_shown_text();
    remove_wake_source(terminal_fd);
    remove_wake_source(resize_pipe[0]);
    Terminal& t = terminal();
    delscreen(t.screen);
    fclose(t.file);
    t = Terminal{};
    std::signal(SIGWINCH, SIG_DFL);
    close(resize_pipe[0]);
    close(resize_pipe[1]);
    resize_pipe[0] = resize_pipe[1] = -1;
    terminal_fd = -1;
    put_kept_host_lines();  // below the screen's text, as they would have come
}

}  // namespace pc
