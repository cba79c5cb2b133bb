#pragma once
// What a Linux program answers before its PC starts: --help or --version as the only
// argument, on standard output, with exit code 0 and no file touched. A program that takes
// no arguments refuses any other; every other command line is read as the program always
// reads it.
#include <optional>
#include <string>
#include <string_view>

namespace pc {

struct HostProgram {
    std::string_view name;  // leads --version and every line of the host's log
    std::string_view version;
    std::string_view help;  // the whole text, ending in a line end
    bool takes_arguments = true;
};

// Names the program for the host's log (host_log.h). For --help or --version returns the
// exit code after the answer (0; 1 when standard output does not take it); for an argument
// that a program without arguments is given, 1 after saying so on standard error, with
// help_hint; else nothing.
std::optional<int> answer_host_options(const HostProgram& program, int argc, char** argv);

// "Try 'NAME --help'.": the line for the host after a command line the program cannot take.
std::string help_hint();

}  // namespace pc
