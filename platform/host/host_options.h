#pragma once
// What a Linux program answers before its PC starts: --help or --version as the only
// argument, on standard output, with exit code 0 and no file touched. Every other command
// line is read as the program always reads it.
#include <optional>
#include <string_view>

namespace pc {

struct HostProgram {
    std::string_view name;  // leads --version and every line of the host's log
    std::string_view version;
    std::string_view help;  // the whole text, ending in a line end
};

// Names the program for the host's log (host_log.h). For --help or --version returns the
// exit code after the answer (0; 1 when standard output does not take it), else nothing.
std::optional<int> answer_host_options(const HostProgram& program, int argc, char** argv);

}  // namespace pc
