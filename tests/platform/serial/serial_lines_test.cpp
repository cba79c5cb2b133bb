// PC_COMn: a bad value gets one line on the console naming the variable and the value, and
// the port then has nothing plugged in and says it is miswired; unset is nothing plugged
// in without a word.
#include "platform/serial/serial_lines.h"

#include <fcntl.h>

#include "tests/platform/dos/capture_console.h"
#include "tests/platform/serial/line_fixture.h"

namespace {

using namespace pc;

struct BadWiring {
    const char* name;
    std::string value;
    std::string why;
};

void PrintTo(const BadWiring& row, std::ostream* out) {
    *out << row.name;
}

const BadWiring Rows[] = {
    {"unknown_form", "com1", "not one of tty:PATH, fd:N, telnet:N, stdio"},
    {"path_not_a_terminal", "tty:/dev/null", "the path is not a terminal"},
    {"path_missing", "tty:/no/such/device", "the path cannot be opened"},
    {"fd_not_open", "fd:987", "no open file descriptor 987"},
    {"fd_not_a_number", "fd:x", "no open file descriptor x"},
    {"telnet_without_number", "telnet:", "no open file descriptor "},
    {"unknown_character_set", "stdio,latin1", "not one of tty:PATH, fd:N, telnet:N, stdio"},
    {"utf8_of_a_closed_fd", "fd:987,utf8", "no open file descriptor 987"},
};

class Wiring : public LineFixture, public ::testing::WithParamInterface<BadWiring> {};

TEST_P(Wiring, BadValueIsReportedOnceAndLeavesNothingPluggedIn) {
    const CaptureConsole console;
    wire(GetParam().value);
    EXPECT_FALSE(carrier());
    door_sends("into nothing");  // output never holds the program
    EXPECT_FALSE(carrier());
    const std::string note =
        "PC_COM1=" + GetParam().value + ": " + GetParam().why + "; the port has nothing plugged in";
    EXPECT_EQ(console.written, note + "\r\n");
    const LineStatus status = serial_line_status(Com1Base);
    EXPECT_EQ(status.state, LineState::Miswired);
    EXPECT_EQ(status.note, note);
}

INSTANTIATE_TEST_SUITE_P(Table, Wiring, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineFixture, UnsetIsNothingPluggedInAndSaysNothing) {
    const CaptureConsole console;
    const ScopedEnv unset("PC_COM2", std::nullopt);
    init_uarts();
    EXPECT_EQ(inb(Com2Base + UartMsr) & MsrDcd, 0);
    outb(Com2Base + UartData, 'x');
    EXPECT_TRUE(inb(Com2Base + UartLsr) & LsrHoldingEmpty);
    EXPECT_EQ(serial_line_status(Com2Base).state, LineState::Unplugged);
    EXPECT_EQ(console.written, "");
}

}  // namespace
