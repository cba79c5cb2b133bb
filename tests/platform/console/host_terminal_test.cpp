// The host terminal on a pseudo-terminal: the program runs in a child whose controlling
// terminal it is, and the test reads what reaches the terminal and types on it.
#include "platform/console/host_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/console/crt.h"
#include "platform/console/host_terminal_drawing.h"
#include "platform/console/host_terminal_keys.h"
#include "platform/console/host_terminal_lending.h"
#include "platform/console/keyboard.h"
#include "platform/console/screen.h"
#include "platform/host/host_log.h"
#include "platform/machine/clock.h"
#include "platform/machine/multitasker.h"

namespace {

// Written straight to the terminal, past the screen: what was drawn before it came first.
constexpr std::string_view Mark = "<MARK>";

void put_text(int row, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        pc::set_screen_cell(row, static_cast<int>(i), {static_cast<std::uint8_t>(text[i]), 7});
    }
}

void mark() {
    ssize_t ignored = write(pc::host_terminal_fd(), Mark.data(), Mark.size());
    (void)ignored;
}

class HostTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        winsize size{25, 80, 0, 0};
        ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
    }
    void TearDown() override {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        close(master);
    }

    // Runs program in a child on the terminal; its result is the child's exit code.
    void run(const std::function<int()>& program) {
        const std::string path = ptsname(master);
        child = fork();
        ASSERT_GE(child, 0);
        if (child > 0) return;
        setsid();
        const int tty = open(path.c_str(), O_RDWR);  // the session's controlling terminal
        if (tty < 0) _exit(100);
        setenv("TERM", "xterm", 1);
        unsetenv("PC_CONSOLE");
        pc::start_console();
        if (!pc::host_terminal_active()) _exit(101);
        const int code = program();
        pc::stop_host_terminal();
        _exit(code);
    }

    // Reads the terminal until text has come (or the child is gone): where it stands.
    std::size_t read_until(std::string_view text) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < give_up) {
            if (!read_some()) break;
        }
        return seen.find(text);
    }
    // The child's exit code once it has ended, everything it wrote read.
    int finish() {
        while (read_some()) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void type(std::string_view keys) {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    int master = -1;
    pid_t child = -1;
    std::string seen;

  private:
    // False once the child has ended and all it wrote is read.
    bool read_some() {
        pollfd in{master, POLLIN, 0};
        if (poll(&in, 1, 1000) <= 0) return true;
        char bytes[4096];
        const ssize_t n = read(master, bytes, sizeof bytes);
        if (n > 0) {
            seen.append(bytes, static_cast<std::size_t>(n));
            return true;
        }
        // No end has the terminal open: the child has not opened it yet, or has ended.
        if (child < 0) return false;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = -1;
            return false;
        }
        poll(nullptr, 0, 1);
        return true;
    }
    int status = 0;
};

TEST_F(HostTerminal, WhatWasWrittenIsDrawnBeforeEveryWait) {
    struct Case {
        const char* wait;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"key read",
         [] {
             pc::push_key({'k', 0x25});
             pc::int16_read_key();
         }},
        {"terminal wait", [] { pc::host_terminal_wait(30); }},
        {"delay", [] { pc::crt_delay(30); }},
        {"slice given up", [] { pc::intfe_give_up_slice(); }},
        {"ticks polled",
         [] {
             // Two changes: the first may come at once, when polling began at a tick's end.
             const std::uint32_t start = pc::bios_ticks();
             while (pc::bios_ticks() - start < 2) {
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        seen.clear();
        run([&c] {
            put_text(3, "QZXWVU");
            c.run();
            mark();
            return 0;
        });
        EXPECT_EQ(finish(), 0);
        const std::size_t text = seen.find("QZXWVU");
        ASSERT_NE(text, std::string::npos);
        EXPECT_LT(text, seen.find(Mark));
    }
}

TEST_F(HostTerminal, LongOutputIsDrawnAndKeysTypedMeanwhileAreSeen) {
    run([] {
        // Output that never waits, asking for a key as the door does on every line.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        put_text(5, "RUNBYQ");
        for (std::uint8_t n = 0; !pc::int16_key_waiting(); ++n) {
            if (std::chrono::steady_clock::now() > give_up) return 1;
            pc::set_screen_cell(0, 0, {static_cast<std::uint8_t>('0' + n % 10), 7});
        }
        if ((pc::int16_read_key() & 0xFF) != 's') return 2;
        return (pc::int16_read_key() & 0xFF) == 'x' ? 0 : 3;
    });
    ASSERT_NE(read_until("RUNBYQ"), std::string::npos);
    type("sx");
    EXPECT_EQ(finish(), 0);
}

// While standard error is the console's terminal the lines for the host wait, so as not to
// break the screen; once the terminal is given back, at the end or by a signal, each comes
// once, in order, below the screen's text; past the first 40, a count of the rest.
TEST_F(HostTerminal, LinesForTheHostComeOnceTheTerminalIsGivenBack) {
    struct Case {
        const char* way;
        int lines;
        void (*end)();
    };
    const Case cases[] = {
        {"at the end", 3, [] { pc::stop_host_terminal(); }},
        {"by a signal", 3, [] { raise(SIGTERM); }},
        {"more than are kept", 45, [] { pc::stop_host_terminal(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        seen.clear();
        const std::string terminal = ptsname(master);
        run([&c, &terminal] {
            dup2(open(terminal.c_str(), O_WRONLY), STDERR_FILENO);
            pc::set_host_log_name("prog");
            put_text(3, "QZXWVU");
            pc::host_terminal_render();  // a signal leaves only what was shown
            for (int n = 1; n <= c.lines; ++n) {
                pc::host_log(pc::HostLogLevel::Error, "line " + std::to_string(n));
            }
            c.end();
            return 0;
        });
        finish();
        std::string expected = "QZXWVU\n";
        for (int n = 1; n <= std::min(c.lines, 40); ++n) {
            expected += "prog: line " + std::to_string(n) + "\n";
        }
        if (c.lines > 40) {
            expected += "prog: " + std::to_string(c.lines - 40) +
                        " more lines not shown (PC_SYSLOG=1 keeps every line)\n";
        }
        std::string shown;  // the terminal turns line ends into CR LF
        for (const char byte : seen) {
            if (byte != '\r') shown += byte;
        }
        ASSERT_GE(shown.size(), expected.size()) << shown;
        EXPECT_EQ(shown.substr(shown.size() - expected.size()), expected);
        EXPECT_EQ(shown.find("prog:"), shown.size() - expected.size() + 7) << "none before";
    }
}

}  // namespace
