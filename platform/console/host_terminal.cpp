#include "platform/console/host_terminal.h"

#define NCURSES_WIDECHAR 1
#include <fcntl.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console/key_decoder.h"
#include "platform/console/keyboard.h"
#include "platform/console/screen.h"
#include "platform/console/terminal_glyphs.h"
#include "platform/console/terminal_typing.h"
#include "platform/host/environment.h"
#include "platform/host/host_signals.h"
#include "platform/machine/clock.h"
#include "platform/machine/cpu.h"
#include "platform/machine/multitasker.h"
#include "platform/serial/serial_ports.h"

namespace pc {
namespace {

// How long the rest of an escape sequence may take before a lone ESC counts as Esc.
constexpr int EscWaitMs = 50;
// While the program runs on without waiting (long output), what changed is drawn this
// often and the terminal is looked at for keys this often; every wait draws first.
constexpr std::int64_t DrawGapMs = 20;
constexpr std::int64_t LookGapMs = 2;

// What the signal handlers need, kept in plain statics so that they are safe to read there.
volatile std::sig_atomic_t taken_over = 0;
int terminal_fd = -1;
struct termios normal_mode;
std::array<char, 256> leave_sequence{};
std::size_t leave_length = 0;
int resize_pipe[2] = {-1, -1};
bool suspended = false;  // lent to another program, to be taken back
// What the terminal shows, left on it as text at every way out.
constexpr std::size_t MostRows = 255;
std::array<Cell, MostRows * ScreenColumns> shown;
volatile std::sig_atomic_t shown_rows = 0;
volatile std::sig_atomic_t shown_columns = 0;

struct Terminal {
    FILE* file = nullptr;
    SCREEN* screen = nullptr;
    int shown_screen_rows = 0;  // the screen's rows when shown was last valid
    bool shown_valid = false;
    std::string pending;  // PC characters of a key not yet complete
    TerminalTyping typing;
    std::bitset<64> pairs_made;
    std::uint64_t drawn_changes = 0;  // the screen's change count when last drawn
    std::int64_t drawn_at = 0;
    std::int64_t looked_at = 0;
    bool look_next = true;  // a wait came between: the next glance looks at once
};

Terminal& terminal() {
    static Terminal t;
    return t;
}

bool blank(Cell cell) {
    return cell.character == ' ' || cell.character == 0;
}

// Writes the text the terminal showed onto it once it is back in its normal mode, blanks
// at the ends of rows and below the last text left out, so that it stays above the shell's
// prompt. Plain calls on plain statics only: a signal handler runs it too.
void leave_shown_text() {
    const int rows = shown_rows;
    const int columns = shown_columns;
    auto cell = [](int row, int column) {
        return shown[static_cast<std::size_t>(row) * ScreenColumns + column];
    };
    int last_row = rows - 1;
    for (; last_row >= 0; --last_row) {
        int column = 0;
        while (column < columns && blank(cell(last_row, column))) ++column;
        if (column < columns) break;
    }
    for (int row = 0; row <= last_row; ++row) {
        int end = columns;
        while (end > 0 && blank(cell(row, end - 1))) --end;
        std::array<char, ScreenColumns * MB_LEN_MAX + 1> line;
        std::size_t length = 0;
        for (int column = 0; column < end; ++column) {
            for (char byte : terminal_glyph_bytes(cell(row, column).character)) {
                line[length++] = byte;
            }
        }
        line[length++] = '\n';
        ssize_t ignored = write(terminal_fd, line.data(), length);
        (void)ignored;
    }
}

// Runs inside a signal handler: plain calls on plain statics only.
void give_back_now() {
    if (!taken_over) return;
    tcsetattr(terminal_fd, TCSANOW, &normal_mode);
    if (leave_length > 0) {
        ssize_t ignored = write(terminal_fd, leave_sequence.data(), leave_length);
        (void)ignored;
    }
    leave_shown_text();
}

void on_resize(int) {
    int saved = errno;
    ssize_t ignored = write(resize_pipe[1], "r", 1);
    (void)ignored;
    errno = saved;
}

void install_handlers() {
    on_sudden_end(give_back_now);
    install_ending_signals();
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_resize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
}

// The terminal hung up (the sysop's connection is gone): nothing more is drawn on it or
// read from it, and the host hears of it as a hang-up.
void lose_terminal() {
    remove_wake_source(terminal_fd);
    remove_wake_source(resize_pipe[0]);
    taken_over = 0;
    host_hang_up();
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

constexpr std::array<short, 8> AnsiColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// PC attribute: foreground in bits 0-2, bright bit 3, background bits 4-6, blink bit 7.
void colour_of(std::uint8_t attribute, attr_t& attrs, short& pair) {
    int fg = attribute & 7;
    int bg = (attribute >> 4) & 7;
    attrs = A_NORMAL;
    if (attribute & 0x08) attrs |= A_BOLD;
    if (attribute & 0x80) attrs |= A_BLINK;
    pair = 0;
    int index = bg * 8 + fg;
    // Pair 0 is the terminal's own light grey on black; black on black takes its number.
    if (index == 7) {
        index = 0;
    } else if (index == 0) {
        index = 7;
    }
    if (!has_colors() || index >= COLOR_PAIRS) {
        if (bg != 0) attrs |= A_REVERSE;
        return;
    }
    Terminal& t = terminal();
    if (index != 0 && !t.pairs_made[static_cast<std::size_t>(index)]) {
        init_pair(static_cast<short>(index), AnsiColour[static_cast<std::size_t>(fg)],
                  AnsiColour[static_cast<std::size_t>(bg)]);
        t.pairs_made[static_cast<std::size_t>(index)] = true;
    }
    pair = static_cast<short>(index);
}

void draw_cell(int row, int column, Cell cell) {
    wchar_t glyph[2] = {terminal_glyph(cell.character), 0};
    attr_t attrs;
    short pair;
    colour_of(cell.attribute, attrs, pair);
    cchar_t shape;
    setcchar(&shape, glyph, attrs, pair, nullptr);
    mvadd_wch(row, column, &shape);  // the bottom-right cell reports an error but is drawn
}

// A vDSO read, no system call: cheap enough for every glance.
void draw() {
    // What the caller is owed goes out before the sysop's screen takes its time.
    flush_serial_ports(false);
    Terminal& t = terminal();
    if (t.shown_screen_rows != screen_rows()) {
        t.shown_screen_rows = screen_rows();
        t.shown_valid = false;
    }
    int rows = std::min(screen_rows(), LINES);
    int columns = std::min(ScreenColumns, COLS);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            Cell cell = screen_cell(row, column);
            Cell& was = shown[static_cast<std::size_t>(row) * ScreenColumns + column];
            if (t.shown_valid && was == cell) continue;
            draw_cell(row, column, cell);
            was = cell;
        }
    }
    t.shown_valid = true;
    shown_rows = rows;
    shown_columns = columns;
    CursorPos cursor = screen_cursor();
    move(std::min(cursor.row, rows - 1), std::min(cursor.column, columns - 1));
    refresh();
    t.drawn_changes = screen_changes();
    t.drawn_at = host_coarse_ms();
}

bool screen_changed() {
    const Terminal& t = terminal();
    return !t.shown_valid || t.drawn_changes != screen_changes();
}

TerminalSize size_of(int fd) {
    struct winsize ws {};
    TerminalSize size{DefaultScreenRows, ScreenColumns};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        size = {ws.ws_row, ws.ws_col};
    }
    return size;
}

void redraw_after_resize() {
    char drain[64];
    while (read(resize_pipe[0], drain, sizeof drain) > 0) {
    }
    TerminalSize size = size_of(terminal_fd);
    resize_term(size.rows, size.columns);
    clearok(curscr, TRUE);
    terminal().shown_valid = false;
    host_terminal_render();
}

// Reads what the terminal has sent (called when poll says it is readable); false when
// the terminal is gone (hung up).
bool read_into_pending() {
    char bytes[512];
    ssize_t n = read(terminal_fd, bytes, sizeof bytes);
    if (n > 0) {
        Terminal& t = terminal();
        const std::span<const std::uint8_t> typed(reinterpret_cast<const std::uint8_t*>(bytes),
                                                  static_cast<std::size_t>(n));
        // A character with no PC form is refused as the PC refuses a key it cannot take.
        if (t.typing.decode(typed, t.pending) > 0) beep();
        return true;
    }
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}

// Ctrl-C is the PC's break key: DOS calls interrupt 23h, whose default ends the program.
// A program that points the vector at a handler of its own keeps running.
constexpr std::uint8_t CtrlC = 3;
constexpr std::uint8_t BreakVector = 0x23;

void on_break_key() {
    const InterruptVector vector = get_interrupt_vector(BreakVector);
    if (vector.handler == nullptr) {
        std::raise(SIGINT);
        return;
    }
    vector.handler();
}

void decode_pending() {
    std::string& pending = terminal().pending;
    while (!pending.empty()) {
        DecodedKey decoded = decode_key(pending, false);
        if (decoded.consumed == 0) {
            struct pollfd more {
                terminal_fd, POLLIN, 0
            };
            if (poll(&more, 1, EscWaitMs) > 0) {
                if (read_into_pending()) continue;
                lose_terminal();
            }
            decoded = decode_key(pending, true);
        }
        if (decoded.key) {
            if (decoded.key->character == CtrlC) on_break_key();
            push_key(*decoded.key);
        }
        pending.erase(0, decoded.consumed);
    }
}

// Waits up to timeout_ms for the terminal: typed keys into the keyboard buffer, a resize
// redrawn.
void take_input(int timeout_ms) {
    struct pollfd fds[2] = {{terminal_fd, POLLIN, 0}, {resize_pipe[0], POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0) return;
    if (fds[1].revents & POLLIN) redraw_after_resize();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        if (!read_into_pending()) return lose_terminal();
        decode_pending();
    }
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
    t.screen = t.file ? newterm(nullptr, t.file, t.file) : nullptr;
    if (t.screen == nullptr) {  // no usable terminal type: keep the screen in memory
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "console: terminal type \"%s\" is unknown; the screen is not shown\n",
                     type ? type : "");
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

void host_terminal_render() {
    if (!taken_over) return;
    terminal().look_next = true;  // a wait follows: what arrives meanwhile is taken at once
    if (screen_changed()) draw();
}

int host_terminal_before_slice() {
    if (!taken_over) return -1;
    Terminal& t = terminal();
    t.look_next = true;
    if (!screen_changed()) return -1;
    return static_cast<int>(std::max<std::int64_t>(0, DrawGapMs - (host_coarse_ms() - t.drawn_at)));
}

void host_terminal_glance() {
    if (!taken_over) return;
    Terminal& t = terminal();
    const std::int64_t now = host_coarse_ms();
    if (!t.look_next && now - t.looked_at < LookGapMs) return;
    t.look_next = false;
    t.looked_at = now;
    if (now - t.drawn_at >= DrawGapMs && screen_changed()) draw();
    take_input(0);
}

void host_terminal_wait(int timeout_ms) {
    if (timeout_ms == 0) {
        if (taken_over) take_input(0);
        return;
    }
    if (!taken_over) {
        poll(nullptr, 0, timeout_ms);
        return;
    }
    host_terminal_render();
    take_input(timeout_ms);
}

void host_terminal_beep() {
    if (!taken_over) return;
    host_terminal_render();  // the bell sounds after what was written before it
    beep();
}

void suspend_host_terminal() {
    if (!taken_over) return;
    host_terminal_render();
    endwin();
    taken_over = 0;
    suspended = true;
    tcsetattr(terminal_fd, TCSANOW, &normal_mode);
    leave_shown_text();
}

void resume_host_terminal() {
    if (!suspended) return;
    suspended = false;
    reset_prog_mode();
    taken_over = 1;
    terminal().pending.clear();
    redraw_after_resize();  // the size may have changed meanwhile
}

int host_terminal_fd() {
    return taken_over || suspended ? terminal_fd : -1;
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
}

}  // namespace pc
