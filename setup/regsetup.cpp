// regsetup: the sysop's editor for TVNREGIS.DAT in the current directory.
#include <cstdio>

#include "platform/console/console.h"
#include "platform/console/crt.h"
#include "platform/console/host_terminal.h"
#include "platform/console/screen.h"
#include "platform/dos/program.h"
#include "platform/host/host_options.h"
#include "setup/setup_main.h"
#include "setup/setup_screen.h"

namespace {

constexpr int NoTerminalExit = 1;

constexpr std::string_view Help =
    R"(Usage: regsetup
       regsetup --help | --version

The sysop's settings editor for the registration door: it walks through every
setting of TVNREGIS.DAT in the current directory (created with the defaults
when there is none), shows each value, asks whether to change it, and saves the
file at the end. Run it in the door's directory, on a terminal of at least
80 x 25. It takes no arguments.

Environment:
  PC_CONSOLE=none           no terminal: regsetup does not run
  PC_DRIVE_A .. PC_DRIVE_Z  host directory of a DOS drive (C: is / when unset)
  PC_DOSMEM                 bytes of DOS memory (default 393216)
  PC_SYSLOG=1               run-time errors to syslog too (facility user)
  LANG=C.UTF-8              a UTF-8 locale, in which what is typed is read:
                            under C a typed accented letter is stored as two
                            PC characters

Files:
  TVNREGIS.DAT  in the current directory; renewed whole at the save

A run-time error also goes to standard error; at the console it comes once
regsetup has ended, below its screen.

Exit status: 0 after the save, 1 without a terminal of 80 x 25 or with an
argument (no file touched), otherwise the number of the file error: 100 a file
shorter than one record, 101 a failed write, else the DOS error code (5 for a
directory or a file the host refuses).
)";

constexpr pc::HostProgram Program{"regsetup", SetupVersion, Help, false};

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
    if (const auto answered = pc::answer_host_options(Program, argc, argv)) return *answered;
    return pc::run_program(argc, argv, body);
}
