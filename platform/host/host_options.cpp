#include "platform/host/host_options.h"

#include <cstdio>
#include <string>

#include "platform/host/host_log.h"

namespace pc {

namespace {

constexpr int NotRunExit = 1;  // the program did not run

}  // namespace

std::optional<int> answer_host_options(const HostProgram& program, int argc, char** argv) {
    set_host_log_name(program.name);
    if (argc < 2) return std::nullopt;
    const std::string_view word = argv[1];
    std::string answer;
    if (argc == 2 && word == "--help") {
        answer = program.help;
    } else if (argc == 2 && word == "--version") {
        answer = program.name;
        answer += ' ';
        answer += program.version;
        answer += '\n';
    } else if (!program.takes_arguments) {
        host_line(std::string(program.name) + " takes no arguments: " + std::string(word));
        host_line(help_hint());
        return NotRunExit;
    } else {
        return std::nullopt;
    }
    const bool written = std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size();
    if (std::fflush(stdout) == 0 && written) return 0;
    std::fprintf(stderr, "%.*s: cannot write to standard output\n",
                 static_cast<int>(program.name.size()), program.name.data());
    return NotRunExit;
}

std::string help_hint() {
    return "Try '" + host_log_name() + " --help'.";
}

}  // namespace pc
