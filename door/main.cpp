// regdoor: the caller-registration door, started by the board for one caller.
#include "door/main_sequence.h"
#include "platform/console/console.h"
#include "platform/dos/program.h"
#include "platform/host/host_options.h"
#include "platform/host/host_signals.h"
#include "services/door_version.h"

namespace {

// A call the host ends (hang-up, stop) is logged off in order; what is still running
// after this many seconds is ended at once.
constexpr unsigned StopGraceSeconds = 10;

// A raw string, so the line breaks, the quotes and the backslash in D:\PCB come out exactly as
// typed. The text begins right after the opening parenthesis, which keeps a blank line off the
// top, and ends with a newline. A closing parenthesis directly followed by a double quote would
// end the string early, so no edit may bring those two together.
constexpr std::string_view Help =
    R"(Usage: regdoor CONFIG_FILE SYSTEM_DIR [RUN_MODE] [LOCAL]
       regdoor --help | --version

The caller-registration door: started by the board in the door's directory, it
asks the sysop's questionnaire, appends the answers to the answers file, upgrades
the caller's USERS record and hands the call back.

Arguments (DOS names, taken as given):
  CONFIG_FILE  the door configuration: serial-driver letter, answers file, and the
               display files before and after the questions and for a caller who
               is not eligible (one a line)
  SYSTEM_DIR   the board's system directory, with PCBOARD.SYS and PCBOARD.DAT
  RUN_MODE     its first character is the run mode (G: the exit log reads
               "Automatically"); a second character G: no pause
  LOCAL        as the last word: a test run at the console with user record 1

A leading / in CONFIG_FILE or SYSTEM_DIR is the root of the current drive, not
the host's: with PC_DRIVE_D=/srv/board and the door in /srv/board/DOOR, the
host's /srv/board/PCB is D:\PCB (or /PCB).

Environment:
  PC_DRIVE_A .. PC_DRIVE_Z  host directory of a DOS drive (C: is / when unset)
  PC_COM1 .. PC_COM3        the caller's line: tty:PATH (a serial device),
                            fd:N or telnet:N (a connected socket or pipe; on a
                            listening socket the first caller who connects),
                            stdio (standard input and output)
  PC_CONSOLE=none           no sysop console: the screen is kept in memory
  PC_LPT1 .. PC_LPT3        host file or device that printer output goes to
  PC_DOSMEM                 bytes of DOS memory (default 393216)
  PC_SYSLOG=1               errors and notes to syslog too (facility user)
  VELDEBUG=ON, CAPFILE, CAP=ON, EXTCONF=ON, COMSPEC, COMBASE, COMIRQ, OVCRT
                            capture file, conferences, DOS shell, serial port

Files:
  current directory  TVNREGIS.DAT (settings, made by regsetup), VELCOLOR,
                     $door.err (fatal errors and wiring faults, appended)
  SYSTEM_DIR         PCBOARD.SYS, PCBOARD.DAT; USERS and the caller log where
                     PCBOARD.DAT names them

Fatal errors, wiring faults and DOS error reports also go to standard error, one
line each, unless standard error is the caller's line; at the console they come
once the door has ended, below its screen.

Exit status: 0 for every normal end (a lost carrier, a line with no caller and a
PCBOARD.SYS that names nobody included), 99 after a fatal error.
)";

// Built at compile time, so VersionNumber has to be a constant expression.
constexpr pc::HostProgram Program{"regdoor", VersionNumber, Help};

// The PC's console comes up before the door, as the machine does before any program.
void body() {
    // Has to precede run_door, whose first step sets up the local screen.
    pc::start_console();
    // Set before run_door, so that the session start is covered too and not just the
    // questionnaire.
    pc::catch_host_stops(StopGraceSeconds);
    // Declared [[noreturn]]: the run ends inside it through exit_door, so a statement added after
    // this call would not be reached.
    run_door();
}

}  // namespace

int main(int argc, char** argv) {
    // The test is whether a value is present, not what it is: an answered option with exit status
    // 0 ends the program here just as a nonzero one does. This happens before body runs, so
    // neither the console nor the stop handling has been started by then.
    if (const auto answered = pc::answer_host_options(Program, argc, argv)) return *answered;
    // body goes in as a function for run_program to call, and the result becomes the exit status
    // of the process.
    return pc::run_program(argc, argv, body);
}
