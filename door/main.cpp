// regdoor: the caller-registration door, started by the board for one caller.
#include "door/main_sequence.h"
#include "platform/console.h"
#include "platform/program.h"

namespace {

// The PC's console comes up before the door, as the machine does before any program.
void body() {
    pc::start_console();
    run_door();
}

}  // namespace

int main(int argc, char** argv) { return pc::run_program(argc, argv, body); }
