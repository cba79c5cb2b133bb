// regsetup: the sysop's editor for TVNREGIS.DAT in the current directory.
#include <cstdio>

#include "platform/console.h"
#include "platform/crt.h"
#include "platform/host_terminal.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "setup/setup_main.h"
#include "setup/setup_screen.h"

namespace {

constexpr int NoTerminalExit = 1;

pc::ExitProc previous_exit = nullptr;

// A run-time error report goes on a row of its own, not after the prompt on screen.
void report_on_fresh_row() {
    pc::set_exit_proc(previous_exit);
    if (pc::recorded_runtime_error().recorded && pc::crt_where().column != 1) {
        pc::crt_write("\r\n");
    }
}

void body() {
    // The screens need the whole 80 x 25; a smaller terminal would garble them.
    if (pc::tell_small_terminal()) pc::end_program(NoTerminalExit);
    pc::start_console();
    // Every step waits for the sysop's keys: without a terminal nobody could answer.
    if (!pc::host_terminal_active()) {
        std::fprintf(stderr, "regsetup needs a terminal to run on\n");
        pc::end_program(NoTerminalExit);
    }
    previous_exit = pc::exit_proc();
    pc::set_exit_proc(report_on_fresh_row);
    run_setup();
}

}  // namespace

int main(int argc, char** argv) {
    return pc::run_program(argc, argv, body);
}
