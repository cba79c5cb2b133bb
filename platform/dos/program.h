#pragma once
// Program start and end on the PC: exit procedures, exit codes and run-time errors.
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// The only exception object of the system: ends the program with a code.
struct ProgramExit {
    int code;
};

using ExitProc = void (*)();

// The exit procedure in force. Like the runtime's exit chain: at program end the PC takes
// the procedure in force, clears it, and calls it; a procedure that wants the previous one
// to run puts it back in force. This repeats until none is in force.
ExitProc exit_proc();
void set_exit_proc(ExitProc proc);

// Ends the program with the given exit code (throws ProgramExit).
[[noreturn]] void end_program(int code);

// A recorded run-time error: its number and the fault address (segment:offset).
struct RuntimeError {
    bool recorded = false;
    std::uint16_t number = 0;
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};

// Records a run-time error at the caller's address and ends the program with the
// error number as exit code. The address is the call site's offset in the program image,
// split into a segment and an offset, so it is the same on every run of one build.
[[noreturn]] void runtime_error(std::uint16_t number);
const RuntimeError& recorded_runtime_error();
void clear_runtime_error();

// Command line, as DOS passes it (ParamStr 1..n, without case change).
int param_count();
std::string param_str(int index);

// Runs body as the program: catches ProgramExit, runs the exit chain, and returns the exit
// code. When a run-time error is still recorded after the exit chain, writes
// "Runtime error N" and a line end to standard output, as the runtime does (and the line,
// with the file behind it, to the host's log).
int run_program(int argc, char** argv, void (*body)());

}  // namespace pc
