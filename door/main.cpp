// regdoor: the caller-registration door, started by the board for one caller.
#include "door/main_sequence.h"
#include "platform/console.h"
#include "platform/host_signals.h"
#include "platform/program.h"

namespace {

// A call the host ends (hang-up, stop) is logged off in order; what is still running
// after this many seconds is ended at once.
constexpr unsigned StopGraceSeconds = 10;

// The PC's console comes up before the door, as the machine does before any program.
void body() {
    pc::start_console();
    pc::catch_host_stops(StopGraceSeconds);
    run_door();
}

}  // namespace

int main(int argc, char** argv) {
    return pc::run_program(argc, argv, body);
}
