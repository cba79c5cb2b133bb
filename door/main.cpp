// regdoor: the caller-registration door, started by the board for one caller.
#include "door/main_sequence.h"
#include "platform/program.h"

int main(int argc, char** argv) { return pc::run_program(argc, argv, run_door); }
